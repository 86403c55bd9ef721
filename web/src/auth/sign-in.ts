// The sign-in itself: forget the recorded profile, sign in, and read the user's staff profiles of
// both kinds. The screen decides what to do with them (sign-in-decision).
import { createClient } from '../backend';
import { clearActiveProfileContextClient } from './active-profile';
import {
  rowsOf,
  profileFromSupplierUser,
  signInProfileFromAppUser,
  type BusinessProfile,
  type SupplierProfile,
} from './profiles';
import { NO_USER_MESSAGE, signInErrorMessage } from './sign-in-decision';

export type SignInOutcome =
  | { ok: true; business: BusinessProfile[]; supplier: SupplierProfile[] }
  | { ok: false; message: string };

// Both reads only feed the decision: a refused read counts as no profiles.
async function businessProfiles(userId: string): Promise<BusinessProfile[]> {
  const { data, error } = await createClient()
    .from('app_users')
    .select('id, name, role, businesses(name, logo_url)')
    .eq('auth_uid', userId)
    .eq('is_active', true);
  return error ? [] : rowsOf(data).map(signInProfileFromAppUser);
}

async function supplierProfiles(userId: string): Promise<SupplierProfile[]> {
  const { data, error } = await createClient()
    .from('supplier_users')
    .select('id, name, role, suppliers(name, logo_url)')
    .eq('auth_uid', userId)
    .eq('is_active', true);
  return error ? [] : rowsOf(data).map(profileFromSupplierUser);
}

/** Signs in with the e-mail and password exactly as typed and lists the user's profiles. */
export async function signInAndListProfiles(email: string, password: string): Promise<SignInOutcome> {
  // Forgotten first, so that even a failed attempt leaves no earlier choice behind.
  clearActiveProfileContextClient();
  const { data, error } = await createClient().auth.signInWithPassword(email, password);
  if (error) return { ok: false, message: signInErrorMessage(error) };
  const userId = data.user.id;
  if (!userId) return { ok: false, message: NO_USER_MESSAGE };
  const [business, supplier] = await Promise.all([businessProfiles(userId), supplierProfiles(userId)]);
  return { ok: true, business, supplier };
}
