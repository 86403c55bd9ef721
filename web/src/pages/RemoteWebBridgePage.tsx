import { location } from '../router';

/** Hands the window to the hosted web application (placeholder until the bridge lands). */
export function RemoteWebBridgePage() {
  return (
    <main class="flex min-h-screen items-center justify-center p-8">
      <p class="text-muted-foreground">{location.value.pathname}</p>
    </main>
  );
}
