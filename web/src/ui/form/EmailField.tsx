import { Mail } from 'lucide-preact';
import { TextField } from './TextField';

/** The required e-mail field of the sign-in, recovery and sign-up forms. */
export function EmailField({ value, onValue }: { value: string; onValue: (value: string) => void }) {
  return (
    <TextField
      id="email"
      label="Correo Electrónico"
      icon={Mail}
      type="email"
      required
      autocomplete="email"
      placeholder="tu@correo.com"
      value={value}
      onValue={onValue}
    />
  );
}
