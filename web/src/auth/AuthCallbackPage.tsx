import { LoaderCircle } from 'lucide-preact';
import { useEffect } from 'preact/hooks';
import { location, navigate } from '../router';
import { BRAND_TEXT } from '../ui/form';
import { completeCallback } from './auth-callback';

/** Where e-mail links lead: completes the sign-in they carry and sends the user on. */
export function AuthCallbackPage() {
  useEffect(() => {
    // Cleared when the screen goes away, so an unfinished pass navigates nowhere.
    let alive = true;
    void completeCallback(location.value.search, () => alive).then((target) => {
      if (alive && target) navigate(target, { replace: true });
    });
    return () => {
      alive = false;
    };
  }, []);

  return (
    <main class="flex min-h-screen items-center justify-center bg-background p-6">
      <div
        role="status"
        class="w-full max-w-sm rounded-2xl border border-border bg-card p-8 text-center shadow-xl shadow-black/5 dark:shadow-black/30"
      >
        <LoaderCircle class={`mx-auto size-10 animate-spin ${BRAND_TEXT}`} aria-hidden="true" />
        <h1 class="mt-5 text-xl font-semibold tracking-tight">Validando acceso</h1>
        <p class="mt-2 text-sm text-muted-foreground">Completando autenticacion segura de tu cuenta...</p>
      </div>
    </main>
  );
}
