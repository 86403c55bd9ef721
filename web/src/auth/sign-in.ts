// The sign-in itself: forget the recorded profile, sign in, and read the user's staff profiles of
// both kinds. The screen decides what to do with them (sign-in-decision).
import { createClient } from '../backend';
import { clearActiveProfileContextClient } from './active-profile';
import { profileFromAppUser, profileFromSupplierUser, type BusinessProfile, type SupplierProfile } from './profiles';
import { NO_USER_MESSAGE, signInErrorMessage } from './sign-in-decision';
import { readActiveStaff } from './staff-reads';

/** The user's profiles of both kinds, or the message to show under the form. */
export type SignInOutcome =
  | { data: { business: BusinessProfile[]; supplier: SupplierProfile[] }; error: null }
  | { data: null; error: { message: string } };

const failed = (message: string): SignInOutcome => ({ data: null, error: { message } });

/** Signs in with the e-mail and password exactly as typed and lists the user's profiles. */
export async function signInAndListProfiles(email: string, password: string): Promise<SignInOutcome> {
  // Forgotten first, so that even a failed attempt leaves no earlier choice behind.
  clearActiveProfileContextClient();
  const { data, error } = await createClient().auth.signInWithPassword(email, password);
  if (error) return failed(signInErrorMessage(error));
  const userId = data.user.id;
  if (!userId) return failed(NO_USER_MESSAGE);
  const [appUsers, supplierUsers] = await Promise.all([
    readActiveStaff('app_users', userId, 'id, name, role, businesses(name, logo_url)'),
    readActiveStaff('supplier_users', userId, 'id, name, role, suppliers(name, logo_url)'),
  ]);
  const business = appUsers.map((row) => profileFromAppUser(row));
  const supplier = supplierUsers.map(profileFromSupplierUser);
  return { data: { business, supplier }, error: null };
}
