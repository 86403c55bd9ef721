import { Check } from 'lucide-preact';
import type { OnboardingStep } from './onboarding-steps';

export interface OnboardingStepIndicatorProps {
  current: number;
  total: number;
  steps: readonly OnboardingStep[];
}

/** Filled share of the progress bar: 0 % on the first step, 100 % on the last. */
export const progressPercent = (current: number, total: number): number =>
  total > 1 ? (current / (total - 1)) * 100 : 100;

/** The wizard's progress: a bar in steps of one fifth, then one circle per step with its title. */
export function OnboardingStepIndicator({ current, total, steps }: OnboardingStepIndicatorProps) {
  const percent = progressPercent(current, total);
  return (
    <div>
      <div
        role="progressbar"
        aria-label="Progreso"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(percent)}
        class="h-1.5 overflow-hidden rounded-full bg-muted"
      >
        <div
          class="h-full rounded-full bg-primary transition-[width] duration-500 ease-out"
          style={{ width: `${percent}%` }}
        />
      </div>
      <ol class="mt-4 flex justify-between">
        {steps.slice(0, total).map((step, index) => (
          <StepMark
            key={step.title}
            step={step}
            state={index < current ? 'done' : index === current ? 'current' : 'later'}
          />
        ))}
      </ol>
    </div>
  );
}

type StepState = 'done' | 'current' | 'later';

const CIRCLE: Record<StepState, string> = {
  done: 'border-primary bg-primary text-[#052e16]',
  current: 'scale-110 border-primary bg-primary/15 text-emerald-700 shadow-md shadow-primary/25 dark:text-primary',
  later: 'border-border bg-card text-muted-foreground',
};

const TITLE: Record<StepState, string> = {
  done: 'text-foreground',
  current: 'font-semibold text-emerald-700 dark:text-primary',
  later: 'text-muted-foreground',
};

function StepMark({ step, state }: { step: OnboardingStep; state: StepState }) {
  const Glyph = state === 'done' ? Check : step.icon;
  return (
    <li class="flex w-16 flex-col items-center gap-2" aria-current={state === 'current' ? 'step' : undefined}>
      <span
        class={`flex size-10 items-center justify-center rounded-full border-2 transition-[transform,background-color,color] duration-300 ${CIRCLE[state]}`}
      >
        <Glyph class="size-[18px]" aria-hidden="true" />
      </span>
      {/* Titles show from medium width on; below it they stay for screen readers only. */}
      <span class={`sr-only text-center text-xs md:not-sr-only ${TITLE[state]}`}>{step.title}</span>
    </li>
  );
}
