import type { OnboardingForm } from './onboarding-form';

/** What a step panel that edits the form is given. */
export interface StepProps {
  form: OnboardingForm;
  update: (patch: Partial<OnboardingForm>) => void;
}
