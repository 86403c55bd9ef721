import { ArrowRight, Lock } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { location } from '../router';
import { AuthFooter } from '../ui/AuthFooter';
import { LogoTile, Wordmark } from '../ui/Brand';
import { BRAND_TEXT, EmailField, MessageBox, SubmitButton, TextField } from '../ui/form';
import { GradientBackground } from '../ui/GradientBackground';
import { Link } from '../ui/Link';
import { ScreenTopBar } from '../ui/ScreenTopBar';
import { toast } from '../ui/toast';
import { ProfileChooser } from './ProfileChooser';
import { safeReturnTo } from './safe-return-to';
import { useSignIn } from './use-sign-in';

/** Sign-in screen: e-mail and password, then on to the user's work area or the profile chooser. */
export function LoginPage() {
  const query = new URLSearchParams(location.value.search);
  const returnTo = safeReturnTo(query.get('returnTo'));
  const emailUpdated = query.get('email_updated') === '1';
  const signIn = useSignIn(returnTo);

  useEffect(() => {
    if (emailUpdated) toast.success('¡Correo actualizado! Inicia sesión con tu nuevo correo.');
  }, []);

  return (
    <GradientBackground variant="business">
      <ScreenTopBar back="/app-entry" />
      <main class="mx-auto w-full max-w-lg animate-fade-up px-5 pb-10 [animation-duration:0.5s]">
        <Brand />
        <div class="mt-8 rounded-2xl border border-border bg-card/80 p-6 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
          <SignInForm busy={signIn.busy} onSubmit={signIn.submit} />
          {signIn.message && <MessageBox key={signIn.message.text} message={signIn.message} />}
          <div class="mt-6 border-t border-border pt-6 text-center text-sm text-muted-foreground">
            ¿No tienes una cuenta?{' '}
            <Link
              href="/register"
              class={`group inline-flex items-center gap-1 font-semibold hover:underline ${BRAND_TEXT}`}
            >
              Regístrate ahora
              <ArrowRight class="size-4 transition-transform group-hover:translate-x-0.5" aria-hidden="true" />
            </Link>
          </div>
        </div>
        <AuthFooter />
      </main>
      {signIn.choice && (
        <ProfileChooser
          business={signIn.choice.business}
          supplier={signIn.choice.supplier}
          activating={signIn.activating}
          onChoose={signIn.choose}
        />
      )}
    </GradientBackground>
  );
}

function Brand() {
  return (
    <div class="flex flex-col items-center text-center">
      <LogoTile />
      <h1 class="mt-6 text-4xl font-bold tracking-tight sm:text-5xl">
        <Wordmark />
      </h1>
      <p class="mt-2 text-muted-foreground">Gestiona tu negocio de forma inteligente</p>
    </div>
  );
}

interface SignInFormProps {
  busy: boolean;
  onSubmit: (email: string, password: string) => Promise<void>;
}

function SignInForm({ busy, onSubmit }: SignInFormProps) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  // The web view's own required and e-mail checks run before this handler is called.
  const submit = (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    void onSubmit(email, password);
  };
  return (
    <form class="space-y-5" onSubmit={submit}>
      <EmailField value={email} onValue={setEmail} />
      <TextField
        id="password"
        label="Contraseña"
        icon={Lock}
        type="password"
        required
        autocomplete="current-password"
        placeholder="••••••••"
        value={password}
        onValue={setPassword}
        aside={
          <Link href="/forgot-password" class={`text-xs font-medium hover:underline ${BRAND_TEXT}`}>
            ¿Olvidaste tu contraseña?
          </Link>
        }
      />
      <SubmitButton busy={busy} busyLabel="Iniciando Sesión...">
        Iniciar Sesión
      </SubmitButton>
    </form>
  );
}
