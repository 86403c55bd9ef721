import { ArrowLeft, ArrowRight, Check, LoaderCircle, Store } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { BRAND_TEXT } from '../ui/form/styles';
import { GradientBackground } from '../ui/GradientBackground';
import { isStepValid, LAST_STEP } from './onboarding-form';
import { ONBOARDING_STEPS } from './onboarding-steps';
import { OnboardingStepIndicator } from './OnboardingStepIndicator';
import { isPanelLoaded, loadPanel, panelModule } from './step-panels';
import { StepPanels } from './StepPanels';
import { useOnboarding } from './use-onboarding';

/** The six-step set-up of a new business: type, details, location, documents and a summary. */
export function OnboardingPage() {
  const wizard = useOnboarding();
  const { step, form, update } = wizard;
  // Bumped when a panel arrives, so the wizard renders again and the panel can enter.
  const [, setArrivals] = useState(0);
  // The loading screen covers the wizard's start only; later waits show inside the panel box.
  const started = useRef(false);

  useEffect(() => {
    let live = true;
    // The shown step's panel (step 0's beside the start-up reads).
    void loadPanel(step).then((arrived) => live && arrived && setArrivals((n) => n + 1));
    return () => {
      live = false;
    };
  }, [step]);

  if (!started.current && (wizard.loading || !isPanelLoaded(step))) return <LoadingScreen />;
  started.current = true;

  // Called by StepPanels only for steps whose panel is loaded.
  const panel = (shown: number) => {
    switch (shown) {
      case 0: {
        const { WelcomeStep } = panelModule(0);
        return <WelcomeStep ownerName={form.ownerName} />;
      }
      case 1: {
        const { TypeStep } = panelModule(1);
        return <TypeStep form={form} update={update} />;
      }
      case 2: {
        const { DetailsStep } = panelModule(2);
        return <DetailsStep form={form} update={update} />;
      }
      case 3: {
        const { LocationStep } = panelModule(3);
        return <LocationStep form={form} update={update} />;
      }
      case 4: {
        const { DocumentsStep } = panelModule(4);
        return <DocumentsStep businessId={wizard.businessId} onDocuments={(documents) => update({ documents })} />;
      }
      default: {
        const { SummaryStep } = panelModule(5);
        return <SummaryStep form={form} />;
      }
    }
  };

  return (
    <GradientBackground variant="business">
      <SavingBadge saving={wizard.saving} />
      <main class="mx-auto w-full max-w-4xl px-4 py-8 sm:px-6 sm:py-10">
        <header class="mb-8 flex flex-col items-center text-center">
          <span class="flex size-14 items-center justify-center rounded-2xl bg-primary text-[#052e16] shadow-lg shadow-primary/30">
            <Store class="size-7" aria-hidden="true" />
          </span>
          <h1 class="mt-4 text-2xl font-bold tracking-tight sm:text-3xl">Configura tu Negocio</h1>
          <p class="mt-1 text-sm text-muted-foreground">Completa tu perfil para empezar a vender</p>
        </header>
        <OnboardingStepIndicator current={step} total={ONBOARDING_STEPS.length} steps={ONBOARDING_STEPS} />
        <div class="mt-8 overflow-hidden rounded-2xl border border-border bg-card/80 p-5 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
          <StepPanels
            step={step}
            direction={wizard.direction}
            ready={isPanelLoaded}
            render={panel}
            waiting={<Loading class="min-h-64" />}
          />
        </div>
        <nav class="mt-6 flex items-center justify-between gap-4" aria-label="Pasos">
          <button
            type="button"
            onClick={wizard.back}
            disabled={step === 0}
            aria-label="Atrás"
            class="inline-flex h-11 cursor-pointer items-center gap-2 rounded-lg border border-border bg-card/70 px-4 text-sm font-medium shadow-xs backdrop-blur transition hover:bg-muted disabled:cursor-not-allowed disabled:opacity-50"
          >
            <ArrowLeft class="size-4" aria-hidden="true" />
            <span class="hidden sm:inline">Atrás</span>
          </button>
          {step < LAST_STEP ? (
            <button type="button" onClick={wizard.next} disabled={!isStepValid(step, form)} class={PRIMARY}>
              Continuar
              <ArrowRight class="size-4" aria-hidden="true" />
            </button>
          ) : (
            <button
              type="button"
              onClick={() => void wizard.complete()}
              disabled={wizard.finishing}
              aria-busy={wizard.finishing}
              class={PRIMARY}
            >
              {wizard.finishing ? (
                <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
              ) : (
                <Check class="size-4" aria-hidden="true" />
              )}
              Finalizar
            </button>
          )}
        </nav>
      </main>
    </GradientBackground>
  );
}

const PRIMARY =
  'inline-flex h-11 cursor-pointer items-center gap-2 rounded-lg bg-primary px-6 text-sm font-semibold text-[#052e16] shadow-lg shadow-primary/25 transition outline-none hover:brightness-105 focus-visible:ring-3 focus-visible:ring-primary/40 focus-visible:ring-offset-2 focus-visible:ring-offset-background active:scale-[0.99] disabled:cursor-not-allowed disabled:opacity-50 disabled:shadow-none';

function LoadingScreen() {
  return (
    <GradientBackground variant="business">
      <Loading class="min-h-screen" />
    </GradientBackground>
  );
}

/** "Cargando..." under a spinner, centred in a box of the given height. */
function Loading({ class: height }: { class: string }) {
  return (
    <div class={`flex ${height} flex-col items-center justify-center gap-3`} role="status">
      <LoaderCircle class={`size-8 animate-spin ${BRAND_TEXT}`} aria-hidden="true" />
      <p class="text-sm text-muted-foreground">Cargando...</p>
    </div>
  );
}

/** "Guardando..." at the top right while a save runs; it fades in and out. */
function SavingBadge({ saving }: { saving: boolean }) {
  return (
    <div
      role="status"
      class={`fixed top-4 right-4 z-50 inline-flex items-center gap-2 rounded-full border border-border bg-card/90 px-3 py-1.5 text-xs font-medium shadow-md backdrop-blur transition-[opacity,visibility] duration-300 ${saving ? 'visible opacity-100' : 'invisible opacity-0'}`}
    >
      <LoaderCircle class={`size-3.5 animate-spin ${BRAND_TEXT}`} aria-hidden="true" />
      Guardando...
    </div>
  );
}
