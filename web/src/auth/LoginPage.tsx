import { ArrowLeft, ArrowRight, CircleAlert, CircleCheck, LoaderCircle, Lock, Mail } from 'lucide-preact';
import type { ComponentChildren, ComponentType, TargetedEvent } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { location } from '../router';
import { AuthFooter } from '../ui/AuthFooter';
import { GradientBackground } from '../ui/GradientBackground';
import { Link } from '../ui/Link';
import { ThemeToggle } from '../ui/ThemeToggle';
import { toast } from '../ui/toast';
import { ProfileChooser } from './ProfileChooser';
import { safeReturnTo } from './safe-return-to';
import { useSignIn, type FormMessage } from './use-sign-in';

/** Brand colour for small text: the mint itself is too light to read on the light background. */
const BRAND_TEXT = 'text-emerald-700 dark:text-primary';

const FIELD =
  'h-11 w-full rounded-lg border border-input bg-background/60 pr-3 pl-10 text-sm shadow-xs ' +
  'transition-[border-color,box-shadow] outline-none placeholder:text-muted-foreground/70 ' +
  'focus-visible:border-primary focus-visible:ring-3 focus-visible:ring-primary/25 disabled:opacity-60';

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
      <div class="flex items-center justify-between p-4 sm:p-6">
        <Link
          href="/app-entry"
          aria-label="Volver"
          class="inline-flex size-10 items-center justify-center rounded-full border border-border bg-card/70 text-muted-foreground shadow-xs backdrop-blur transition hover:bg-muted hover:text-foreground"
        >
          <ArrowLeft class="size-5" aria-hidden="true" />
        </Link>
        <ThemeToggle />
      </div>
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
      <div class="relative size-28">
        <div aria-hidden="true" class="absolute -inset-3 animate-glow-pulse rounded-full bg-primary/35 blur-2xl" />
        <img
          src="/mercavo-icon.png"
          alt="Mercavo Logo"
          class="relative size-28 rounded-full object-cover shadow-lg ring-4 ring-card"
        />
      </div>
      <h1 class="mt-6 text-4xl font-bold tracking-tight sm:text-5xl">
        <span>Merc</span>
        <span class="text-primary">avo</span>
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
      <div class="space-y-2">
        <label for="email" class="text-sm font-medium">
          Correo Electrónico
        </label>
        <IconField icon={Mail}>
          <input
            id="email"
            type="email"
            required
            autocomplete="email"
            placeholder="tu@correo.com"
            value={email}
            onInput={(event) => setEmail(event.currentTarget.value)}
            class={FIELD}
          />
        </IconField>
      </div>
      <div class="space-y-2">
        <div class="flex items-center justify-between gap-3">
          <label for="password" class="text-sm font-medium">
            Contraseña
          </label>
          <Link href="/forgot-password" class={`text-xs font-medium hover:underline ${BRAND_TEXT}`}>
            ¿Olvidaste tu contraseña?
          </Link>
        </div>
        <IconField icon={Lock}>
          <input
            id="password"
            type="password"
            required
            autocomplete="current-password"
            placeholder="••••••••"
            value={password}
            onInput={(event) => setPassword(event.currentTarget.value)}
            class={FIELD}
          />
        </IconField>
      </div>
      <SubmitButton busy={busy} />
    </form>
  );
}

type Icon = ComponentType<{ class?: string }>;

function IconField({ icon: Icon, children }: { icon: Icon; children: ComponentChildren }) {
  return (
    <div class="relative">
      <Icon
        class="pointer-events-none absolute top-1/2 left-3.5 size-4 -translate-y-1/2 text-muted-foreground"
        aria-hidden="true"
      />
      {children}
    </div>
  );
}

function SubmitButton({ busy }: { busy: boolean }) {
  return (
    <button
      type="submit"
      disabled={busy}
      class="inline-flex h-11 w-full cursor-pointer items-center justify-center gap-2 rounded-lg bg-primary text-sm font-semibold text-[#052e16] shadow-lg shadow-primary/25 transition hover:brightness-105 active:scale-[0.99] disabled:cursor-not-allowed disabled:opacity-70"
    >
      {busy ? (
        <>
          <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
          Iniciando Sesión...
        </>
      ) : (
        'Iniciar Sesión'
      )}
    </button>
  );
}

const MESSAGE_STYLES: Record<FormMessage['kind'], { box: string; icon: Icon }> = {
  error: { box: 'border-red-500/30 bg-red-500/10 text-red-700 dark:text-red-300', icon: CircleAlert },
  success: { box: `border-primary/35 bg-primary/10 ${BRAND_TEXT}`, icon: CircleCheck },
};

/** Slides open under the form: the rows track grows from nothing when the box appears. */
function MessageBox({ message }: { message: FormMessage }) {
  const { box, icon: Icon } = MESSAGE_STYLES[message.kind];
  return (
    <div class="grid grid-rows-[1fr] transition-[grid-template-rows,opacity] duration-300 ease-out starting:grid-rows-[0fr] starting:opacity-0">
      <div class="overflow-hidden">
        <div
          role={message.kind === 'error' ? 'alert' : 'status'}
          class={`mt-4 flex items-start gap-2.5 rounded-lg border p-3 text-sm ${box}`}
        >
          <Icon class="mt-0.5 size-4 shrink-0" aria-hidden="true" />
          <p>{message.text}</p>
        </div>
      </div>
    </div>
  );
}
