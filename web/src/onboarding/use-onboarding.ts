import { useEffect, useRef, useState } from 'preact/hooks';
import { navigate } from '../router';
import { toast } from '../ui/toast';
import { finishOnboarding, loadOnboardingState, saveOnboardingProgress } from './onboarding-backend';
import { INITIAL_FORM, isStepValid, LAST_STEP, type OnboardingForm } from './onboarding-form';
import { SerialQueue } from './serial-queue';

/** Which way the last move went: +1 forward, -1 back. */
export type Direction = 1 | -1;

/**
 * State and moves of the wizard. Saves and the finish run through one queue, in the order of the
 * clicks: the save that creates the business ends before the next write starts, so an owner gets
 * one business however fast "Continuar" is pressed, and the record ends with the last click's form.
 */
export function useOnboarding() {
  const [loading, setLoading] = useState(true);
  const [step, setStep] = useState(0);
  const [direction, setDirection] = useState<Direction>(1);
  const [form, setForm] = useState<OnboardingForm>(INITIAL_FORM);
  const [businessId, setBusinessId] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [finishing, setFinishing] = useState(false);
  // Read by queued work when it runs, not when it was queued.
  const ids = useRef<{ userId: string | null; businessId: string | null }>({ userId: null, businessId: null });
  const queue = useRef<SerialQueue | null>(null);
  queue.current ??= new SerialQueue(setSaving);
  // The step and form of the latest render, moved on at once by a click: two clicks that land
  // before the next render still advance one step each.
  const latest = useRef({ step, form });
  latest.current = { step, form };

  useEffect(() => {
    let live = true;
    void loadOnboardingState().then((loaded) => {
      if (!live || !loaded) return;
      ids.current = { userId: loaded.userId, businessId: loaded.businessId };
      setBusinessId(loaded.businessId);
      setStep(loaded.step);
      setForm(loaded.form);
      setLoading(false);
    });
    return () => {
      live = false;
    };
  }, []);

  const update = (patch: Partial<OnboardingForm>) => setForm((current) => ({ ...current, ...patch }));

  const save = async (entered: number, snapshot: OnboardingForm) => {
    const outcome = await saveOnboardingProgress(ids.current, entered, snapshot);
    if (outcome.businessId && outcome.businessId !== ids.current.businessId) {
      ids.current = { ...ids.current, businessId: outcome.businessId };
      setBusinessId(outcome.businessId);
    }
    if (outcome.error !== null) {
      console.error('Error saving progress:', outcome.error);
      toast.error(`Error al guardar: ${outcome.error || 'Desconocido'}`);
    }
  };

  const moveTo = (target: number, way: Direction) => {
    latest.current = { ...latest.current, step: target };
    setDirection(way);
    setStep(target);
  };

  const next = () => {
    const { step: from, form: snapshot } = latest.current;
    if (from >= LAST_STEP || !isStepValid(from, snapshot)) return;
    const entered = from + 1;
    moveTo(entered, 1);
    // The panel moves now; the save follows with the form as it was at the click.
    void queue.current?.add(() => save(entered, snapshot));
  };

  const back = () => {
    const from = latest.current.step;
    if (from > 0) moveTo(from - 1, -1);
  };

  const complete = async () => {
    setFinishing(true);
    // Behind any save still queued, so the finish is the last write and sees the new business.
    await queue.current?.add(async () => {
      const id = ids.current.businessId;
      if (!id) {
        toast.error('Error: No se encontró el ID del negocio');
        return;
      }
      const error = await finishOnboarding(id);
      if (error === null) {
        toast.success('¡Registro completado!');
        navigate('/dashboard');
        return;
      }
      console.error('Error completing onboarding (FULL):', error);
      toast.error(`Error al finalizar: ${error || 'Desconocido'}`);
    });
    setFinishing(false);
  };

  return { loading, step, direction, form, businessId, saving, finishing, update, next, back, complete };
}
