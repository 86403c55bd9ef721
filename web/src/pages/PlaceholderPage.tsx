import { location } from '../router';

/** Stands in for a screen that has not been built yet. */
export function PlaceholderPage() {
  return (
    <main class="flex min-h-screen items-center justify-center p-8">
      <p class="text-muted-foreground">{location.value.pathname}</p>
    </main>
  );
}
