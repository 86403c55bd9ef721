import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Direction } from './use-onboarding';

/** Length of a panel's way out, and of the next one's way in. */
export const PANEL_MOTION_MS = 300;

const reducedMotion = () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;

interface Shown {
  step: number;
  phase: 'enter' | 'leave';
  direction: Direction;
}

/**
 * Shows the panel of `step`, sliding: on a change the shown panel leaves first, then the panel of
 * the step current by then enters (steps passed over meanwhile are never shown).
 */
export function StepPanels({
  step,
  direction,
  render,
}: {
  step: number;
  direction: Direction;
  render: (step: number) => ComponentChildren;
}) {
  const [shown, setShown] = useState<Shown>({ step, phase: 'enter', direction });
  const target = useRef({ step, direction });
  target.current = { step, direction };

  useEffect(() => {
    if (step === shown.step) {
      // Back to the panel still on its way out: it comes in again.
      if (shown.phase === 'leave') setShown({ step, phase: 'enter', direction });
      return;
    }
    if (reducedMotion()) {
      setShown({ step, phase: 'enter', direction });
      return;
    }
    if (shown.phase !== 'leave') setShown({ ...shown, phase: 'leave', direction });
  }, [step, shown]);

  useEffect(() => {
    if (shown.phase !== 'leave') return;
    const handle = window.setTimeout(() => setShown({ ...target.current, phase: 'enter' }), PANEL_MOTION_MS);
    return () => window.clearTimeout(handle);
  }, [shown]);

  const way = shown.direction === 1 ? 'forward' : 'back';
  return (
    // Keyed by step only: a panel keeps its inner state while it leaves, and takes no input then.
    <div key={shown.step} class={`panel-${shown.phase}-${way}`} data-step={shown.step} inert={shown.phase === 'leave'}>
      {render(shown.step)}
    </div>
  );
}
