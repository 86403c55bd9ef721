import { ArrowLeft } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';
import { createClient } from '../backend';
import { BRAND_TEXT, EmailField, MessageBox, SubmitButton } from '../ui/form';
import { Link } from '../ui/Link';
import { resetRedirectTo, sendErrorText } from './password-recovery';
import { CardFoot, DoneHeading, RecoveryFrame } from './RecoveryFrame';

/** Asks the backend to mail a password-reset link that comes back to this window. */
export function ForgotPasswordPage() {
  const [email, setEmail] = useState('');
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The web view's own required and e-mail checks run before this handler is called.
  const submit = async (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    setSending(true);
    setError(null);
    try {
      const redirectTo = resetRedirectTo(window.location.origin);
      const { error: refused } = await createClient().auth.resetPasswordForEmail(email, { redirectTo });
      if (refused) setError(sendErrorText(refused));
      else setSent(true);
    } finally {
      setSending(false);
    }
  };

  return (
    <RecoveryFrame subtitle="Recupera el acceso a tu cuenta">
      {sent ? (
        <SentNotice email={email} />
      ) : (
        <>
          <h2 class="text-xl font-semibold tracking-tight">¿Olvidaste tu contraseña?</h2>
          <p class="mt-2 text-sm text-muted-foreground">
            Ingresa tu correo electrónico y te enviaremos un enlace para restablecer tu contraseña.
          </p>
          <form class="mt-6 space-y-5" onSubmit={submit}>
            <EmailField value={email} onValue={setEmail} />
            <SubmitButton busy={sending} busyLabel="Enviando...">
              Enviar enlace de recuperación
            </SubmitButton>
          </form>
          {error && <MessageBox key={error} message={{ kind: 'error', text: error }} />}
        </>
      )}
      <CardFoot>
        <Link href="/login" class={`group inline-flex items-center gap-1.5 font-semibold hover:underline ${BRAND_TEXT}`}>
          <ArrowLeft class="size-4 transition-transform group-hover:-translate-x-0.5" aria-hidden="true" />
          Volver al inicio de sesión
        </Link>
      </CardFoot>
    </RecoveryFrame>
  );
}

/** Replaces the form once the request went through; there is no way back to the form. */
function SentNotice({ email }: { email: string }) {
  return (
    <div role="status">
      <DoneHeading>¡Correo enviado!</DoneHeading>
      <p class="mt-3 text-center text-sm text-muted-foreground">
        Revisa tu bandeja de entrada en <span class={`font-medium break-all ${BRAND_TEXT}`}>{email}</span> y sigue
        las instrucciones para restablecer tu contraseña.
      </p>
      <p class="mt-3 text-center text-xs text-muted-foreground">¿No lo ves? Revisa tu carpeta de spam.</p>
    </div>
  );
}
