import { useState } from 'preact/hooks';
import { navigate } from '../router';
import { toast } from '../ui/toast';
import { SIGN_UP_FALLBACK, type BusinessForm } from './business-form';
import { ownOrigin } from './own-origin';

// The requests (and the backend client under them) are first needed when the form is sent, so
// the route loads without them.
const requests = () => import('./business-registration');

export const TERMS_REQUIRED = 'Debes aceptar los términos y condiciones.';
export const DUPLICATE_MESSAGE =
  '🏪 Ya existe una cuenta de negocio con este correo electrónico. Si deseas registrar otro negocio, usa un correo diferente.';
/** The duplicate notice stays longer than the others: it asks the user to act. */
export const DUPLICATE_MS = 5000;

const RESEND_FALLBACK = 'No se pudo reenviar el correo';

const messageOf = (thrown: unknown): string => (thrown instanceof Error ? thrown.message : '');

/** State and actions of business registration: the submission, the dialog and the resend. */
export function useBusinessRegistration() {
  const [submitting, setSubmitting] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [resending, setResending] = useState(false);

  /** The web view's own field checks have passed when this runs. */
  const submit = async (form: BusinessForm, termsAccepted: boolean) => {
    if (!termsAccepted) {
      toast.error(TERMS_REQUIRED);
      return;
    }
    setSubmitting(true);
    try {
      const { registerBusiness } = await requests();
      const outcome = await registerBusiness(form, ownOrigin());
      if (outcome.kind === 'duplicate') toast.error(DUPLICATE_MESSAGE, { duration: DUPLICATE_MS });
      else if (outcome.kind === 'refused') toast.error(outcome.message);
      else if (outcome.kind === 'signed-in') {
        toast.success('¡Cuenta creada exitosamente!');
        navigate('/dashboard');
      } else if (outcome.kind === 'confirm') setConfirming(true);
    } catch (thrown) {
      toast.error(messageOf(thrown) || SIGN_UP_FALLBACK);
    } finally {
      setSubmitting(false);
    }
  };

  const resend = async (email: string) => {
    setResending(true);
    try {
      const { resendConfirmation } = await requests();
      const { error } = await resendConfirmation(email, ownOrigin());
      if (error === null) toast.success('Te enviamos un nuevo correo de confirmación.');
      else toast.error(error || RESEND_FALLBACK);
    } catch {
      toast.error(RESEND_FALLBACK);
    } finally {
      setResending(false);
    }
  };

  return { submitting, confirming, resending, submit, resend, closeConfirmation: () => setConfirming(false) };
}
