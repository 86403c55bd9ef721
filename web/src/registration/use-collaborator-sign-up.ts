import { useState } from 'preact/hooks';
import { navigate } from '../router';
import { toast } from '../ui/toast';
import { SIGN_UP_FALLBACK } from './business-form';
import { inviteRedirect } from './invite-token';
import { ownOrigin } from './own-origin';

export interface CollaboratorForm {
  full_name: string;
  email: string;
  password: string;
}

// Only invited collaborators send this form: the backend client is loaded when they do, so the
// route loads without it.
const backend = () => import('../backend');

const messageOf = (thrown: unknown): string => (thrown instanceof Error ? thrown.message : '');

/** Creates an invited employee's account; `findToken` gives the invitation token at submission. */
export function useCollaboratorSignUp(findToken: () => string | null) {
  const [submitting, setSubmitting] = useState(false);

  /** The web view's own required and e-mail checks have passed when this runs. */
  const submit = async (form: CollaboratorForm) => {
    setSubmitting(true);
    try {
      const token = findToken();
      if (!token) {
        toast.error('Token de invitación no encontrado');
        return;
      }
      const { createClient } = await backend();
      const { data, error } = await createClient().auth.signUp({
        email: form.email,
        password: form.password,
        options: { data: { full_name: form.full_name, role: 'employee' }, emailRedirectTo: inviteRedirect(ownOrigin(), token) },
      });
      if (error) {
        toast.error(error.message || SIGN_UP_FALLBACK);
        return;
      }
      // Either way the invitation is completed after signing in, on the acceptance page.
      if (data.session) toast.success('Cuenta creada. Completa el ingreso para terminar la invitacion.');
      else toast.success('¡Cuenta creada! Revisa tu correo para confirmar.');
      navigate('/login');
    } catch (thrown) {
      toast.error(messageOf(thrown) || SIGN_UP_FALLBACK);
    } finally {
      setSubmitting(false);
    }
  };

  return { submitting, submit };
}
