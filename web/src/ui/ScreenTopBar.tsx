import { ArrowLeft } from 'lucide-preact';
import { Link } from './Link';
import { ThemeToggle } from './ThemeToggle';

const BACK =
  'inline-flex size-10 items-center justify-center rounded-full border border-border bg-card/70 text-muted-foreground shadow-xs backdrop-blur transition hover:bg-muted hover:text-foreground';

/**
 * A screen's top bar: the round back button to `back` and the theme toggle. With `reload`, the
 * back address loads as a new document instead of moving in-app.
 */
export function ScreenTopBar({ back, reload = false }: { back: string; reload?: boolean }) {
  const icon = <ArrowLeft class="size-5" aria-hidden="true" />;
  return (
    <div class="flex items-center justify-between p-4 sm:p-6">
      {reload ? (
        <a href={back} aria-label="Volver" class={BACK}>
          {icon}
        </a>
      ) : (
        <Link href={back} aria-label="Volver" class={BACK}>
          {icon}
        </Link>
      )}
      <ThemeToggle />
    </div>
  );
}
