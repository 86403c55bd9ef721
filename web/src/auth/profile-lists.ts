// Lists of the signed-in user's staff profiles. These only feed choices on screen, so they never
// fail: a missing user, a refused read or an odd answer all give an empty list.
import { createClient } from '../backend';
import {
  profileFromAppUser,
  profileFromBusinessRow,
  profileFromSupplierUser,
  rowsOf,
  type BusinessProfile,
  type SupplierProfile,
} from './profiles';
import { readActiveStaff } from './staff-reads';

/** Tokens of a session the caller already holds, installed before the reads. */
export interface SessionTokens {
  access_token: string;
  refresh_token: string;
}

/** How often, and how far apart, the user is looked for while a session is still being taken up. */
export const USER_ATTEMPTS = 6;
export const USER_ATTEMPT_GAP_MS = 200;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * The signed-in user's id: the one given, else from `getUser` or the stored session, tried a few
 * times because a session may still be arriving (right after sign-in, or from an e-mail link).
 */
export async function resolveUserId(userId?: string): Promise<string | null> {
  if (userId) return userId;
  const { auth } = createClient();
  for (let attempt = 0; attempt < USER_ATTEMPTS; attempt += 1) {
    const { data: found } = await auth.getUser();
    if (found.user?.id) return found.user.id;
    const { data: stored } = await auth.getSession();
    if (stored.session?.user?.id) return stored.session.user.id;
    await wait(USER_ATTEMPT_GAP_MS);
  }
  return null;
}

/** Makes sure the stored session is current (or installs the given one); the outcome is not needed. */
async function settleSession(session?: SessionTokens): Promise<void> {
  const { auth } = createClient();
  if (session) await auth.setSession(session);
  else await auth.getSession();
}

async function businessesFromProcedure(): Promise<BusinessProfile[]> {
  const { data, error } = await createClient().rpc('get_user_businesses');
  return error ? [] : rowsOf(data).map(profileFromBusinessRow);
}

async function businessesFromProfiles(userId: string): Promise<BusinessProfile[]> {
  const rows = await readActiveStaff('app_users', userId, 'id, name, role, business_id, businesses(name, logo_url)');
  return rows.map((row) => profileFromAppUser(row, true));
}

/**
 * The businesses the user may enter, including ones owned without a profile yet ("CREATE_OWNER_"
 * ids). The procedure knows the user from the session's token; the direct read of the user's
 * profiles stands in when it fails or finds nothing.
 */
export async function getProfilesForUserClient(
  userId?: string,
  session?: SessionTokens,
): Promise<BusinessProfile[]> {
  await settleSession(session);
  const uid = await resolveUserId(userId);
  if (!uid) return [];
  const listed = await businessesFromProcedure();
  return listed.length > 0 ? listed : businessesFromProfiles(uid);
}

/** The user's active supplier staff profiles, each with its company. */
export async function getSupplierProfilesForUserClient(
  userId?: string,
  session?: SessionTokens,
): Promise<SupplierProfile[]> {
  await settleSession(session);
  const uid = await resolveUserId(userId);
  if (!uid) return [];
  const rows = await readActiveStaff('supplier_users', uid, 'id, name, role, supplier_id, suppliers(name, logo_url)');
  return rows.map(profileFromSupplierUser);
}
