import { CircleCheck } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { AuthFooter } from '../ui/AuthFooter';
import { LogoTile, Wordmark } from '../ui/Brand';
import { GradientBackground } from '../ui/GradientBackground';
import { ThemeToggle } from '../ui/ThemeToggle';

/** The page both password recovery screens share: logo, wordmark, a subtitle, their card, the footer. */
export function RecoveryFrame({ subtitle, children }: { subtitle: string; children: ComponentChildren }) {
  return (
    <GradientBackground variant="business">
      <div class="flex justify-end p-4 sm:p-6">
        <ThemeToggle />
      </div>
      <main class="mx-auto w-full max-w-md animate-fade-up px-5 pb-10 [animation-duration:0.5s]">
        <div class="flex flex-col items-center text-center">
          <LogoTile size="large" />
          <h1 class="mt-6 text-4xl font-bold tracking-tight sm:text-5xl">
            <Wordmark />
          </h1>
          <p class="mt-2 text-muted-foreground">{subtitle}</p>
        </div>
        <div class="mt-8 rounded-2xl border border-border bg-card/80 p-6 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
          {children}
        </div>
        <AuthFooter />
      </main>
    </GradientBackground>
  );
}

/** The top of a card whose request went through: a check-circle tile over the heading. */
export function DoneHeading({ children }: { children: string }) {
  return (
    <div class="flex flex-col items-center text-center">
      <div class="flex size-16 items-center justify-center rounded-full bg-primary/15 ring-1 ring-primary/30">
        <CircleCheck class="size-8 text-emerald-600 dark:text-primary" aria-hidden="true" />
      </div>
      <h2 class="mt-4 text-xl font-semibold tracking-tight">{children}</h2>
    </div>
  );
}

/** The line under a divider at the bottom of the card. */
export function CardFoot({ children }: { children: ComponentChildren }) {
  return <div class="mt-6 border-t border-border pt-6 text-center text-sm text-muted-foreground">{children}</div>;
}
