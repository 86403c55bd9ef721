import { useState } from 'preact/hooks';
import { navigate } from '../router';
import type { FormMessage } from '../ui/form';
import { toast } from '../ui/toast';
import type { BusinessProfile, SupplierProfile } from './profiles';
import { decideAfterSignIn, defaultTargetFor, REGISTER_PATH, targetFor, type ProfileKind } from './sign-in-decision';

/** The profiles offered when the user holds more than one. */
export interface ProfileChoice {
  business: BusinessProfile[];
  supplier: SupplierProfile[];
}

// The sign-in and the profile records (and the backend client under them) are first needed when
// the form is sent, so the route loads without them.
const requests = () => import('./sign-in-requests');

const WELCOME_BACK = '¡Bienvenido de vuelta!';

/** Records the profile (the outcome is not examined) and goes on to its work area. */
async function enter(kind: ProfileKind, id: string, returnTo: string | null): Promise<void> {
  const { setActiveProfileClient, setActiveSupplierProfileClient } = await requests();
  if (kind === 'business') await setActiveProfileClient(id);
  else await setActiveSupplierProfileClient(id);
  toast.success(WELCOME_BACK);
  navigate(targetFor(kind, returnTo), { fallback: defaultTargetFor(kind) });
}

/** State and actions of the sign-in screen; `returnTo` is already checked by safeReturnTo. */
export function useSignIn(returnTo: string | null) {
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<FormMessage | null>(null);
  const [choice, setChoice] = useState<ProfileChoice | null>(null);
  const [activating, setActivating] = useState<string | null>(null);

  const submit = async (email: string, password: string) => {
    setBusy(true);
    setMessage(null);
    try {
      const { signInAndListProfiles } = await requests();
      const outcome = await signInAndListProfiles(email, password);
      if (outcome.error) {
        setMessage({ kind: 'error', text: outcome.error.message });
        return;
      }
      const { business, supplier } = outcome.data;
      const decision = decideAfterSignIn(business, supplier);
      if (decision.kind === 'choose') setChoice({ business, supplier });
      else if (decision.kind === 'register') {
        toast.success('¡Bienvenido!');
        navigate(REGISTER_PATH);
      } else await enter(decision.kind, decision.id, returnTo);
    } finally {
      setBusy(false);
    }
  };

  const choose = async (kind: ProfileKind, id: string) => {
    setActivating(id);
    await enter(kind, id, returnTo);
  };

  return { busy, message, choice, activating, submit, choose };
}
