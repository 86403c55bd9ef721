import { CircleCheck, MapPin, PartyPopper, Phone, Store } from 'lucide-preact';
import { BRAND_TEXT } from '../ui/form';
import { businessTypeLabel, OTHER_BUSINESS_TYPE } from './business-types';
import type { OnboardingForm } from './onboarding-form';

/** The type as the summary names it: the owner's own words for "otro". */
export const summaryType = (form: OnboardingForm): string =>
  form.businessType === OTHER_BUSINESS_TYPE ? form.customBusinessType : businessTypeLabel(form.businessType);

/** Step 5: the summary before "Finalizar". */
export function SummaryStep({ form }: { form: OnboardingForm }) {
  return (
    <div class="flex flex-col items-center py-2 text-center">
      <span class="spring-in flex size-20 items-center justify-center rounded-full bg-primary/15 shadow-lg shadow-primary/20">
        <CircleCheck class={`size-10 ${BRAND_TEXT}`} aria-hidden="true" />
      </span>
      <h2 class="mt-6 inline-flex items-center gap-2 text-2xl font-bold tracking-tight">
        Todo Listo
        <PartyPopper class={`size-6 ${BRAND_TEXT}`} aria-hidden="true" />
      </h2>
      <p class="mt-2 text-sm text-muted-foreground">
        Tu negocio está configurado. Haz clic en "Finalizar" para ir al dashboard.
      </p>
      <div class="mt-6 w-full max-w-md rounded-xl border border-border bg-background/60 p-4 text-left">
        <div class="flex items-center gap-3">
          <span class={`flex size-11 shrink-0 items-center justify-center rounded-lg bg-primary/15 ${BRAND_TEXT}`}>
            <Store class="size-5" aria-hidden="true" />
          </span>
          <div class="min-w-0">
            <p class="truncate font-semibold">{form.businessName}</p>
            <p class="truncate text-sm text-muted-foreground">{summaryType(form)}</p>
          </div>
        </div>
        <div class="mt-4 space-y-2 border-t border-border pt-4 text-sm">
          <p class="flex items-center gap-2">
            <MapPin class="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
            <span class="truncate">{form.sector}</span>
          </p>
          <p class="flex items-center gap-2">
            <Phone class="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
            <span class="truncate">{form.phone || 'Sin teléfono'}</span>
          </p>
        </div>
      </div>
    </div>
  );
}
