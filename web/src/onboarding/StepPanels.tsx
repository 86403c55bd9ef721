import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Direction } from './use-onboarding';

/** Length of a panel's way out, and of the next one's way in. */
export const PANEL_MOTION_MS = 300;

const reducedMotion = () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;

interface Shown {
  step: number;
  // 'wait': the panel's code has not arrived; the waiting state stands in its place meanwhile.
  phase: 'enter' | 'leave' | 'wait';
  direction: Direction;
}

/**
 * Shows the panel of `step`, sliding: on a change the shown panel leaves first, then the panel of
 * the step current by then enters (steps passed over meanwhile are never shown). A panel enters
 * only once `ready` says its code is there; until then `waiting` shows, and only then: a panel
 * that is already there never shows it. The parent renders again when a panel arrives.
 */
export function StepPanels({
  step,
  direction,
  ready,
  render,
  waiting,
}: {
  step: number;
  direction: Direction;
  ready: (step: number) => boolean;
  render: (step: number) => ComponentChildren;
  waiting: ComponentChildren;
}) {
  const arrive = (to: Omit<Shown, 'phase'>): Shown => ({ ...to, phase: ready(to.step) ? 'enter' : 'wait' });
  const [shown, setShown] = useState<Shown>(() => arrive({ step, direction }));
  const target = useRef({ step, direction });
  target.current = { step, direction };

  // After every render, not on `step` alone: a panel's arrival changes what `ready` says.
  useEffect(() => {
    if (shown.phase === 'wait') {
      // Nothing is on screen to slide away: wait for the current step's panel instead.
      if (step !== shown.step || ready(step)) setShown(arrive({ step, direction }));
      return;
    }
    if (step === shown.step) {
      // Back to the panel still on its way out: it comes in again.
      if (shown.phase === 'leave') setShown({ step, phase: 'enter', direction });
      return;
    }
    if (reducedMotion()) {
      setShown(arrive({ step, direction }));
      return;
    }
    if (shown.phase !== 'leave') setShown({ ...shown, phase: 'leave', direction });
  });

  useEffect(() => {
    if (shown.phase !== 'leave') return;
    const handle = window.setTimeout(() => setShown(arrive(target.current)), PANEL_MOTION_MS);
    return () => window.clearTimeout(handle);
  }, [shown]);

  const way = shown.direction === 1 ? 'forward' : 'back';
  if (shown.phase === 'wait') return <div key="waiting">{waiting}</div>;
  return (
    // Keyed by step only: a panel keeps its inner state while it leaves, and takes no input then.
    <div key={shown.step} class={`panel-${shown.phase}-${way}`} data-step={shown.step} inert={shown.phase === 'leave'}>
      {render(shown.step)}
    </div>
  );
}
