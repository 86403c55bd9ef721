import { useEffect, useRef, useState } from 'preact/hooks';
import { navigate } from '../router';
import { setActiveProfileClient, setActiveSupplierProfileClient } from './active-profile';
import { getProfilesForUserClient, getSupplierProfilesForUserClient } from './profile-lists';
import type { BusinessProfile, SupplierProfile } from './profiles';
import { decideAfterSignIn, REGISTER_PATH, targetFor, type ProfileKind } from './sign-in-decision';

/**
 * State and actions of the profile selection screen: both lists read together, a lone profile
 * taken at once, none sent to registration.
 */
export function useProfileSelection() {
  const [business, setBusiness] = useState<BusinessProfile[]>([]);
  const [supplier, setSupplier] = useState<SupplierProfile[]>([]);
  const [loading, setLoading] = useState(true);
  const [activating, setActivating] = useState<string | null>(null);
  // Nothing navigates once the screen has gone.
  const shown = useRef(true);

  // The outcome of an activation is not examined: even a failed owner-profile creation goes on.
  const choose = async (kind: ProfileKind, id: string) => {
    setActivating(id);
    if (kind === 'business') await setActiveProfileClient(id);
    else await setActiveSupplierProfileClient(id);
    if (shown.current) navigate(targetFor(kind, null));
  };

  useEffect(() => {
    shown.current = true;
    void Promise.all([getProfilesForUserClient(), getSupplierProfilesForUserClient()]).then(([found, companies]) => {
      if (!shown.current) return;
      setBusiness(found);
      setSupplier(companies);
      setLoading(false);
      const decision = decideAfterSignIn(found, companies);
      if (decision.kind === 'register') navigate(REGISTER_PATH);
      else if (decision.kind !== 'choose') void choose(decision.kind, decision.id);
    });
    return () => {
      shown.current = false;
    };
  }, []);

  return { business, supplier, loading, activating, choose };
}
