import { ArrowRight, LoaderCircle, Lock } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { createClient } from '../backend';
import { navigate } from '../router';
import { BRAND_TEXT, MessageBox, SubmitButton, TextField } from '../ui/form';
import { Link } from '../ui/Link';
import { AFTER_RESET_DELAY_MS, newPasswordProblem, updateErrorText } from './password-recovery';
import { CardFoot, DoneHeading, RecoveryFrame } from './RecoveryFrame';

/** Where the reset link leads: sets a new password for the account the link signed in. */
export function ResetPasswordPage() {
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [done, setDone] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // Starting the client takes up the session the link carries in the address; the answer is not
  // needed and the form does not wait for it.
  useEffect(() => {
    void createClient().auth.getSession();
  }, []);

  useEffect(() => {
    if (!done) return undefined;
    const timer = setTimeout(() => navigate('/login'), AFTER_RESET_DELAY_MS);
    return () => clearTimeout(timer);
  }, [done]);

  // Empty fields are stopped by the web view's required check before this handler runs.
  const submit = async (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    setError(null);
    const problem = newPasswordProblem(password, confirmation);
    if (problem) {
      setError(problem);
      return;
    }
    setSubmitting(true);
    try {
      const { error: refused } = await createClient().auth.updateUser({ password });
      if (refused) setError(updateErrorText(refused));
      else setDone(true);
    } finally {
      setSubmitting(false);
    }
  };

  if (done) {
    return (
      <RecoveryFrame subtitle="Contraseña actualizada">
        <div role="status">
          <DoneHeading>¡Contraseña actualizada!</DoneHeading>
          <p class="mt-3 text-center text-sm text-muted-foreground">
            Tu contraseña ha sido cambiada exitosamente. Serás redirigido al inicio de sesión en unos segundos...
          </p>
          <p class="mt-5 flex items-center justify-center gap-2 text-sm text-muted-foreground">
            <LoaderCircle class={`size-4 animate-spin ${BRAND_TEXT}`} aria-hidden="true" />
            Redirigiendo...
          </p>
        </div>
      </RecoveryFrame>
    );
  }

  return (
    <RecoveryFrame subtitle="Crea tu nueva contraseña">
      <h2 class="text-xl font-semibold tracking-tight">Nueva contraseña</h2>
      <p class="mt-2 text-sm text-muted-foreground">Ingresa tu nueva contraseña. Debe tener al menos 6 caracteres.</p>
      <form class="mt-6 space-y-5" onSubmit={submit}>
        <TextField
          id="password"
          label="Nueva Contraseña"
          icon={Lock}
          type="password"
          required
          mark
          reveal
          autocomplete="new-password"
          placeholder="••••••••"
          value={password}
          onValue={setPassword}
        />
        <TextField
          id="confirmPassword"
          label="Confirmar Contraseña"
          icon={Lock}
          type="password"
          required
          mark
          reveal
          autocomplete="new-password"
          placeholder="••••••••"
          value={confirmation}
          onValue={setConfirmation}
        />
        <SubmitButton busy={submitting} busyLabel="Actualizando...">
          Actualizar contraseña
        </SubmitButton>
      </form>
      {error && <MessageBox key={error} message={{ kind: 'error', text: error }} />}
      <CardFoot>
        ¿Recordaste tu contraseña?{' '}
        <Link href="/login" class={`group inline-flex items-center gap-1 font-semibold hover:underline ${BRAND_TEXT}`}>
          Iniciar sesión
          <ArrowRight class="size-4 transition-transform group-hover:translate-x-0.5" aria-hidden="true" />
        </Link>
      </CardFoot>
    </RecoveryFrame>
  );
}
