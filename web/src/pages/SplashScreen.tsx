import type { CSSProperties } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { navigate } from '../router';
import { preloadPath } from '../screen-loader';
import { Wordmark } from '../ui/Brand';
import { alignMotionClock, toMotionFrame } from '../ui/motion-clock';
import { frameAt, HAND_OFF_AT_MS, nextChangeAt, SLIDES, type SlideState } from './splash';

/** Quarter of the arc ring's circumference (radius 92 px). */
const ARC = (2 * Math.PI * 92) / 4;

const ENTRY_PATH = '/app-entry';

/** The page's clock: milliseconds, monotonic. */
const now = () => performance.now();

/** Starts an animation `since` ms in, so a late render still lines up with the page's timeline. */
const catchUp = (since: number): CSSProperties => ({ '--since': `${Math.round(since)}ms` });

/**
 * Milliseconds since the page mounted, brought up to date at each moment the page changes. The
 * entry page replaces the start page once the timeline reaches the hand-off. The clock starts as
 * the page enters the document (a layout effect), not a frame later.
 */
function useTimeline(): number {
  const [elapsed, setElapsed] = useState(0);
  useLayoutEffect(() => {
    const start = now();
    alignMotionClock(start);
    let timer: number | undefined;
    const tick = () => {
      const at = now() - start;
      setElapsed(at);
      const frame = frameAt(at);
      if (frame.handedOff) {
        // Replace, so going back from the entry page never returns here.
        navigate(ENTRY_PATH, { replace: true });
        return;
      }
      if (frame.leaving) preloadPath(ENTRY_PATH);
      const next = nextChangeAt(at);
      // Changes of this page wait for the motion clock's frame; the hand-off is none, so keeps time.
      timer = window.setTimeout(tick, next === HAND_OFF_AT_MS ? next - at : toMotionFrame(next - at));
    };
    timer = window.setTimeout(tick, toMotionFrame(nextChangeAt(0)));
    return () => window.clearTimeout(timer);
  }, []);
  return elapsed;
}

/** Start page: branded animation for twelve seconds, then the entry page replaces it. */
export function SplashScreen() {
  const frame = frameAt(useTimeline());
  if (frame.handedOff) return null;
  return (
    <div
      class={`splash fixed inset-0 z-[9999] flex flex-col items-center justify-center overflow-hidden bg-[var(--background,#fafafa)] ${frame.leaving ? 'splash-leaving' : ''}`}
      style={frame.leaving ? catchUp(frame.leavingSince) : undefined}
    >
      <div aria-hidden="true" class="splash-glow splash-glow-brand soft-glow" />
      <div aria-hidden="true" class="splash-glow splash-glow-cyan soft-glow" />
      <p class="splash-brand relative mb-10 text-[0.8rem] font-medium tracking-[0.2em] text-muted-foreground uppercase">
        <Wordmark /> Negocios
      </p>
      <LogoCluster />
      <div class="relative mt-12 h-[3px] w-[280px] rounded-full bg-primary/12">
        <div class="splash-progress h-full rounded-full bg-linear-to-r from-primary to-[#38bdf8] shadow-[0_0_12px_rgb(70_229_179/0.55)]" />
      </div>
      <p class="relative mt-4 text-sm text-muted-foreground">
        Iniciando<span class="inline-block w-[1.1em] text-left">{frame.dots}</span>
      </p>
      <SlideBox slide={frame.slide} />
    </div>
  );
}

function LogoCluster() {
  return (
    <div class="relative flex size-[240px] items-center justify-center">
      <div class="splash-frame-outer absolute inset-0 rounded-[28px] border-[1.5px] border-primary/15" />
      <div class="splash-frame-dashed absolute size-[210px] rounded-[24px] border-2 border-dashed border-primary/30" />
      <svg
        aria-hidden="true"
        viewBox="0 0 200 200"
        class="splash-arc absolute size-[200px] text-primary"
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
      <div aria-hidden="true" class="splash-halo absolute size-[240px]" />
      <div class="splash-logo relative size-[160px] overflow-hidden rounded-[20px] border-2 border-primary/45 bg-[#0a1628] shadow-[0_12px_40px_-8px_rgb(10_22_40/0.55),0_0_24px_rgb(70_229_179/0.18)]">
        <img src="/mercavo-icon.png" alt="Mercavo" class="size-full object-cover" />
      </div>
    </div>
  );
}

const SLIDE_TEXT = 'splash-slide-text text-[0.9rem] leading-snug font-semibold';
const SLIDE_LINE = 'mt-1 text-[0.7rem] font-medium tracking-[0.08em] text-primary/45 uppercase';

/**
 * The slogan box: the old slide leaves, then the new one enters. While it moves, a blurred copy
 * (drawn from attributes, so the text is in the page once) fades against the sharp one: the blur
 * is drawn once instead of on every frame.
 */
function SlideBox({ slide }: { slide: SlideState }) {
  const { text, line } = SLIDES[slide.index] ?? SLIDES[0]!;
  const moving = slide.phase !== 'rest';
  return (
    <div class="relative mt-5 flex min-h-[52px] w-[380px] max-w-[90vw] items-center justify-center text-center">
      <div
        key={slide.index}
        class={`relative ${moving ? `splash-slide-${slide.phase}` : ''}`}
        style={moving ? catchUp(slide.since) : undefined}
      >
        <div class="splash-slide-sharp">
          <p class={SLIDE_TEXT}>{text}</p>
          <p class={SLIDE_LINE}>{line}</p>
        </div>
        {moving && (
          <div aria-hidden="true" class="splash-slide-soft absolute inset-0">
            <p class={SLIDE_TEXT} data-text={text} />
            <p class={SLIDE_LINE} data-text={line} />
          </div>
        )}
      </div>
    </div>
  );
}
