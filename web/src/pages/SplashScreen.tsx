import { useEffect, useState } from 'preact/hooks';
import { navigate } from '../router';
import { Wordmark } from '../ui/Brand';
import {
  DOTS_INTERVAL_MS,
  HAND_OFF_DELAY_MS,
  nextDots,
  nextSlide,
  progressAt,
  PROGRESS_TICK_MS,
  SLIDE_INTERVAL_MS,
  SLIDES,
} from './splash';

/** Quarter of the arc ring's circumference (radius 92 px). */
const ARC = (2 * Math.PI * 92) / 4;

/** Start page: branded animation for twelve seconds, then the entry page replaces it. */
export function SplashScreen() {
  const [slide, setSlide] = useState(0);
  const [dots, setDots] = useState('');
  const [progress, setProgress] = useState(0);
  const [leaving, setLeaving] = useState(false);
  const [gone, setGone] = useState(false);

  useEffect(() => {
    const slides = window.setInterval(() => setSlide(nextSlide), SLIDE_INTERVAL_MS);
    const ellipsis = window.setInterval(() => setDots(nextDots), DOTS_INTERVAL_MS);
    const start = Date.now();
    let handOff: number | undefined;
    const ticker = window.setInterval(() => {
      const value = progressAt(Date.now() - start);
      setProgress(value);
      if (value < 100) return;
      window.clearInterval(ticker);
      setLeaving(true);
      // Replace, so going back from the entry page never returns here.
      handOff = window.setTimeout(() => navigate('/app-entry', { replace: true }), HAND_OFF_DELAY_MS);
    }, PROGRESS_TICK_MS);
    return () => {
      window.clearInterval(slides);
      window.clearInterval(ellipsis);
      window.clearInterval(ticker);
      window.clearTimeout(handOff);
    };
  }, []);

  if (gone) return null;
  return (
    <div
      class={`splash fixed inset-0 z-[9999] flex flex-col items-center justify-center overflow-hidden bg-[var(--background,#fafafa)] ${leaving ? 'splash-leaving' : ''}`}
      onAnimationEnd={(event) => {
        if (event.target === event.currentTarget && leaving) setGone(true);
      }}
    >
      <div
        aria-hidden="true"
        class="pointer-events-none absolute -top-40 -right-40 size-[500px] rounded-full bg-primary/10 blur-[140px]"
      />
      <div
        aria-hidden="true"
        class="pointer-events-none absolute -bottom-40 -left-40 size-[500px] rounded-full bg-cyan-400/[0.07] blur-[140px]"
      />
      <p class="splash-brand relative mb-10 text-[0.8rem] font-medium tracking-[0.2em] text-muted-foreground uppercase">
        <Wordmark /> Negocios
      </p>
      <LogoCluster />
      <div class="relative mt-12 h-[3px] w-[280px] rounded-full bg-primary/12">
        <div
          class="h-full rounded-full bg-linear-to-r from-primary to-[#38bdf8] shadow-[0_0_12px_rgb(70_229_179/0.55)] transition-[width] duration-75 ease-linear"
          style={{ width: `${progress}%` }}
        />
      </div>
      <p class="relative mt-4 text-sm text-muted-foreground">
        Iniciando<span class="inline-block w-[1.1em] text-left">{dots}</span>
      </p>
      <SlideBox index={slide} />
    </div>
  );
}

function LogoCluster() {
  return (
    <div class="relative flex size-[240px] items-center justify-center">
      <div class="absolute inset-0 animate-[spin_8s_linear_infinite_reverse] rounded-[28px] border-[1.5px] border-primary/15" />
      <div class="absolute size-[210px] animate-[spin_4s_linear_infinite] rounded-[24px] border-2 border-dashed border-primary/30" />
      <svg
        aria-hidden="true"
        viewBox="0 0 200 200"
        class="absolute size-[200px] animate-[spin_2s_linear_infinite] text-primary"
      >
        <circle
          cx="100"
          cy="100"
          r="92"
          fill="none"
          stroke="currentColor"
          stroke-width="3"
          stroke-linecap="round"
          stroke-opacity="0.7"
          stroke-dasharray={`${ARC} ${ARC * 3}`}
        />
      </svg>
      <div class="splash-halo absolute size-[168px] rounded-[22px] bg-primary blur-[12px]" />
      <div class="splash-logo relative size-[160px] overflow-hidden rounded-[20px] border-2 border-primary/45 bg-[#0a1628] shadow-[0_12px_40px_-8px_rgb(10_22_40/0.55),0_0_24px_rgb(70_229_179/0.18)]">
        <img src="/mercavo-icon.png" alt="Mercavo" class="size-full object-cover" />
      </div>
    </div>
  );
}

/** The slogan box: the old slide leaves, then the new one enters. */
function SlideBox({ index }: { index: number }) {
  const [shown, setShown] = useState(index);
  const leaving = shown !== index;
  const current = SLIDES[shown] ?? SLIDES[0]!;
  return (
    <div class="relative mt-5 flex min-h-[52px] w-[380px] max-w-[90vw] items-center justify-center text-center">
      <div
        key={shown}
        class={leaving ? 'splash-slide-leave' : 'splash-slide-enter'}
        onAnimationEnd={() => leaving && setShown(index)}
      >
        <p class="splash-slide-text text-[0.9rem] leading-snug font-semibold">{current.text}</p>
        <p class="mt-1 text-[0.7rem] font-medium tracking-[0.08em] text-primary/45 uppercase">
          {current.line}
        </p>
      </div>
    </div>
  );
}
