import { ArrowLeft, Building2, Lock, Mail, MapPin, Phone, Store, User } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';
import { AuthFooter, MakerLink, PRIVACY_PATH, TERMS_PATH } from '../ui/AuthFooter';
import { BRAND_TEXT, FIELD, FieldIcon, SubmitButton, TextField, type Icon } from '../ui/form';
import { GradientBackground } from '../ui/GradientBackground';
import { Link } from '../ui/Link';
import { ThemeToggle } from '../ui/ThemeToggle';
import { EMPTY_BUSINESS_FORM, type BusinessForm } from './business-form';
import { EmailConfirmationModal } from './EmailConfirmationModal';
import { municipalitiesOf, provinceOptions } from './province-municipalities';
import { useBusinessRegistration } from './use-business-registration';

const PROVINCES = provinceOptions();
const TERMS_LINK = `font-medium underline-offset-4 hover:underline ${BRAND_TEXT}`;

type TextKey = Exclude<keyof BusinessForm, 'province' | 'municipio'>;

/** The text fields in form order. */
const TEXT_FIELDS: {
  key: TextKey;
  label: string;
  icon: Icon;
  type: 'text' | 'email' | 'password' | 'tel';
  placeholder: string;
  autocomplete: string;
}[] = [
  { key: 'business_name', label: 'Nombre del Negocio', icon: Store, type: 'text', placeholder: 'Tienda/Colmado Marino', autocomplete: 'organization' },
  { key: 'full_name', label: 'Nombre del Propietario', icon: User, type: 'text', placeholder: 'Juan Pérez', autocomplete: 'name' },
  { key: 'email', label: 'Correo Electrónico', icon: Mail, type: 'email', placeholder: 'tu@correo.com', autocomplete: 'email' },
  { key: 'password', label: 'Contraseña', icon: Lock, type: 'password', placeholder: '••••••••', autocomplete: 'new-password' },
  { key: 'phone', label: 'Teléfono', icon: Phone, type: 'tel', placeholder: '809-555-5555', autocomplete: 'tel' },
];

/** Business registration: the owner's account, with the business details kept in its metadata. */
export function BusinessRegisterPage() {
  const [form, setForm] = useState<BusinessForm>(EMPTY_BUSINESS_FORM);
  const [terms, setTerms] = useState(false);
  const registration = useBusinessRegistration();
  const set = (key: keyof BusinessForm, value: string) => setForm((current) => ({ ...current, [key]: value }));
  // A new province empties the municipality in the same step: the old one is not in its list.
  const setProvince = (province: string) => setForm((current) => ({ ...current, province, municipio: '' }));

  const submit = (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    void registration.submit(form, terms);
  };

  return (
    <GradientBackground variant="business">
      <div class="flex justify-end p-4 sm:p-6">
        <ThemeToggle />
      </div>
      <main class="mx-auto w-full max-w-xl px-5 pb-10">
        <Link
          href="/register"
          class="inline-flex items-center gap-1.5 text-sm font-medium text-muted-foreground transition-colors hover:text-foreground"
        >
          <ArrowLeft class="size-4" aria-hidden="true" />
          Volver a selección
        </Link>
        <div class="mt-4 animate-grow-in rounded-2xl border border-border bg-card/80 p-6 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
          <div class="flex flex-col items-center text-center">
            <span class={`flex size-14 items-center justify-center rounded-2xl bg-primary/15 ring-1 ring-primary/30 ${BRAND_TEXT}`}>
              <Store class="size-7" aria-hidden="true" />
            </span>
            <h1 class="mt-4 text-2xl font-bold tracking-tight sm:text-3xl">Registro de Negocio</h1>
            <p class="mt-1 text-sm text-muted-foreground">Crea tu cuenta para gestionar tu colmado</p>
          </div>
          <form class="mt-8 space-y-5" onSubmit={submit}>
            {TEXT_FIELDS.map((field) => (
              <TextField
                key={field.key}
                id={field.key}
                label={field.label}
                icon={field.icon}
                type={field.type}
                required
                minLength={field.key === 'password' ? 6 : undefined}
                autocomplete={field.autocomplete}
                placeholder={field.placeholder}
                value={form[field.key]}
                onValue={(value) => set(field.key, value)}
              />
            ))}
            <div class="grid gap-5 sm:grid-cols-2">
              <Select id="province" label="Provincia" icon={MapPin} value={form.province} options={PROVINCES} onValue={setProvince} />
              <Select
                id="municipio"
                label="Municipio"
                icon={Building2}
                value={form.municipio}
                options={municipalitiesOf(form.province)}
                disabled={form.province === ''}
                onValue={(value) => set('municipio', value)}
              />
            </div>
            <TermsBox checked={terms} onChange={setTerms} />
            <SubmitButton busy={registration.submitting}>Registrar Colmado</SubmitButton>
          </form>
        </div>
        <AuthFooter />
      </main>
      <EmailConfirmationModal
        open={registration.confirming}
        email={form.email}
        onClose={registration.closeConfirmation}
        onResend={() => void registration.resend(form.email)}
        resending={registration.resending}
      />
    </GradientBackground>
  );
}

interface SelectProps {
  id: 'province' | 'municipio';
  label: string;
  icon: Icon;
  value: string;
  options: readonly string[];
  disabled?: boolean;
  onValue: (value: string) => void;
}

/** A required drop-down whose first entry, its label, stands for "nothing chosen". */
function Select({ id, label, icon, value, options, disabled, onValue }: SelectProps) {
  return (
    <div class="space-y-2">
      <label for={id} class="text-sm font-medium">
        {label}
      </label>
      <FieldIcon icon={icon}>
        <select
          id={id}
          name={id}
          required
          disabled={disabled}
          value={value}
          onChange={(event) => onValue(event.currentTarget.value)}
          class={`${FIELD} cursor-pointer disabled:cursor-not-allowed`}
        >
          <option value="">{label}</option>
          {options.map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </select>
      </FieldIcon>
    </div>
  );
}

function TermsBox({ checked, onChange }: { checked: boolean; onChange: (checked: boolean) => void }) {
  return (
    <div class="flex items-start gap-3">
      <input
        id="terms"
        name="terms"
        type="checkbox"
        checked={checked}
        onChange={(event) => onChange(event.currentTarget.checked)}
        class="mt-0.5 size-4 shrink-0 cursor-pointer rounded border-input accent-emerald-600 dark:accent-primary"
      />
      <label for="terms" class="text-sm leading-snug text-muted-foreground">
        Acepto los{' '}
        <MakerLink path={TERMS_PATH} class={TERMS_LINK}>
          Términos y Condiciones
        </MakerLink>
        , la{' '}
        <MakerLink path={PRIVACY_PATH} class={TERMS_LINK}>
          Política de Privacidad
        </MakerLink>{' '}
        de Mercavo.
      </label>
    </div>
  );
}
