import { Building2, CircleCheck, FileText, MapPin, Sparkles, Store } from 'lucide-preact';
import type { Icon } from '../ui/form/FieldIcon';

/** One step of the wizard as the indicator shows it. */
export interface OnboardingStep {
  title: string;
  icon: Icon;
}

/** The six steps, in order; the index is the step number the wizard and the record use. */
export const ONBOARDING_STEPS: readonly OnboardingStep[] = [
  { title: 'Bienvenida', icon: Sparkles },
  { title: 'Tipo', icon: Store },
  { title: 'Detalles', icon: Building2 },
  { title: 'Ubicación', icon: MapPin },
  { title: 'Documentos', icon: FileText },
  { title: 'Completado', icon: CircleCheck },
];
