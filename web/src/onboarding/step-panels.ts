// The wizard's six panels, one chunk each: a step's code comes in when the step is shown, so the
// route starts with one panel only. From the window's own store a panel's chunk arrives well
// within the old panel's slide out, so the move does not wait for it.

const LOADERS = [
  () => import('./WelcomeStep'),
  () => import('./TypeStep'),
  () => import('./DetailsStep'),
  () => import('./LocationStep'),
  () => import('./DocumentsStep'),
  () => import('./SummaryStep'),
] as const;

/** A step that has a panel. */
export type PanelStep = 0 | 1 | 2 | 3 | 4 | 5;
type PanelModules = { [S in PanelStep]: Awaited<ReturnType<(typeof LOADERS)[S]>> };

const loaded: Partial<PanelModules> = {};
const pending = new Map<number, Promise<boolean>>();

const isPanelStep = (step: number): step is PanelStep => Number.isInteger(step) && step >= 0 && step < LOADERS.length;

/** Whether the panel of `step` has arrived and can be shown at once. */
export function isPanelLoaded(step: number): boolean {
  return isPanelStep(step) && loaded[step] !== undefined;
}

/**
 * Loads the panel of `step` once, however often it is asked for; resolves to whether it is there.
 * A chunk that cannot be loaded is a fault of the build: said on the console, tried again on the
 * next call. Steps without a panel resolve to false.
 */
export function loadPanel(step: number): Promise<boolean> {
  if (!isPanelStep(step)) return Promise.resolve(false);
  if (loaded[step]) return Promise.resolve(true);
  let loading = pending.get(step);
  if (!loading) {
    loading = LOADERS[step]()
      .then((module) => {
        (loaded as Record<PanelStep, unknown>)[step] = module;
        return true;
      })
      .catch((error: unknown) => {
        console.error(`Wizard panel ${step} failed to load:`, error);
        return false;
      })
      .finally(() => pending.delete(step));
    pending.set(step, loading);
  }
  return loading;
}

/** The module of a panel that has arrived (see `isPanelLoaded`); anything else is a caller's fault. */
export function panelModule<S extends PanelStep>(step: S): PanelModules[S] {
  const module = loaded[step];
  if (!module) throw new Error(`the panel of step ${step} is not loaded`);
  return module;
}
