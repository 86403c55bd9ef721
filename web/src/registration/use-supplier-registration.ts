import { useState } from 'preact/hooks';
import { navigate } from '../router';
import { toast } from '../ui/toast';
import type { SupplierValues } from './supplier-schema';

// The requests (and the backend client under them) are first needed when the form is sent, so
// the route loads without them.
const requests = () => import('./supplier-registration');

/** The busy state and the submission of supplier registration, once the form's rules pass. */
export function useSupplierRegistration() {
  const [busy, setBusy] = useState(false);

  const submit = async (values: SupplierValues) => {
    setBusy(true);
    try {
      const { registerSupplier } = await requests();
      const outcome = await registerSupplier(values);
      if (outcome.kind === 'signed-out') {
        toast.error('Debes iniciar sesión primero.');
        navigate('/login');
      } else if (outcome.kind === 'failed') toast.error(outcome.message);
      else {
        toast.success('¡Empresa creada!');
        navigate('/supplier/onboarding');
      }
    } catch {
      toast.error('Ocurrió un error inesperado');
    } finally {
      setBusy(false);
    }
  };

  return { busy, submit };
}
