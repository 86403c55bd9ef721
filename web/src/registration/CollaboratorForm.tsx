import { CircleCheck, Lock, User, Users } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';
import { BRAND_TEXT, EmailField, SubmitButton, TextField } from '../ui/form';
import { Link } from '../ui/Link';
import type { InvitationSummary } from './invite-token';
import type { CollaboratorForm as FormValues } from './use-collaborator-sign-up';

export interface CollaboratorFormProps {
  summary: InvitationSummary;
  submitting: boolean;
  onSubmit: (form: FormValues) => void;
  signInHref: string;
}

function InvitationCard({ summary }: { summary: InvitationSummary }) {
  return (
    <div class="flex items-center gap-4 rounded-2xl border border-purple-500/30 bg-purple-500/[0.06] p-4">
      <span class="flex size-11 shrink-0 items-center justify-center rounded-xl bg-purple-500/15 text-purple-700 dark:text-purple-400">
        <Users class="size-5" aria-hidden="true" />
      </span>
      <div class="min-w-0 flex-1">
        {summary.business_name && <p class="truncate font-semibold">{summary.business_name}</p>}
        <span class="mt-1 inline-flex rounded-full bg-purple-500/15 px-2.5 py-0.5 text-xs font-semibold text-purple-700 dark:text-purple-300">
          {summary.position_name || summary.role}
        </span>
      </div>
      <CircleCheck class="size-6 shrink-0 text-purple-600 dark:text-purple-400" aria-hidden="true" />
    </div>
  );
}

/** The invited employee's account: name, e-mail and password. */
export function CollaboratorForm({ summary, submitting, onSubmit, signInHref }: CollaboratorFormProps) {
  const [form, setForm] = useState<FormValues>({ full_name: '', email: '', password: '' });
  const set = (key: keyof FormValues) => (value: string) => setForm((current) => ({ ...current, [key]: value }));
  const submit = (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSubmit(form);
  };
  return (
    <div class="mx-auto w-full max-w-lg">
      <InvitationCard summary={summary} />
      <div class="mt-6 rounded-2xl border border-border bg-card/80 p-6 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
        <form class="space-y-5" onSubmit={submit}>
          <TextField id="full_name" label="Nombre Completo" icon={User} required autocomplete="name" placeholder="Juan Pérez" value={form.full_name} onValue={set('full_name')} />
          <EmailField value={form.email} onValue={set('email')} />
          <TextField id="password" label="Contraseña" icon={Lock} type="password" required autocomplete="new-password" placeholder="••••••••" value={form.password} onValue={set('password')} />
          <SubmitButton busy={submitting} busyLabel="Crear Cuenta y Unirse">
            Crear Cuenta y Unirse
          </SubmitButton>
        </form>
        <div class="mt-6 border-t border-border pt-6 text-center text-sm">
          <Link href={signInHref} class={`font-semibold hover:underline ${BRAND_TEXT}`}>
            ¿Ya tienes cuenta? Inicia sesión
          </Link>
        </div>
      </div>
    </div>
  );
}
