// The recorded choice of the profile the user works as. It lives in local storage and, for the
// hosted application's server side, in cookies of the same names; no screen of this client reads it
// back. At most one of the two kinds is recorded at a time.
import { createClient } from '../backend';
import { CREATE_OWNER_PREFIX } from './profiles';

export const ACTIVE_PROFILE_KEY = 'active_profile_id';
export const ACTIVE_SUPPLIER_KEY = 'active_supplier_id';

const KEEP_ATTRIBUTES = '; Path=/; Max-Age=2592000; SameSite=Lax'; // 30 days
const EXPIRE_ATTRIBUTES = '; Path=/; Max-Age=0; SameSite=Lax';
/** Name given to an owner profile created for a user whose metadata has none. */
const DEFAULT_OWNER_NAME = 'Dueno';

export interface ActivationResult {
  success: boolean;
}

// Code that runs outside a page (no document) keeps only the local storage entries.
function writeCookie(name: string, value: string): void {
  if (typeof document === 'undefined') return;
  document.cookie = `${name}=${encodeURIComponent(value)}${KEEP_ATTRIBUTES}`;
}

function expireCookie(name: string): void {
  if (typeof document === 'undefined') return;
  document.cookie = `${name}=${EXPIRE_ATTRIBUTES}`;
}

/** Records `id` under `key` and forgets the other kind, in both stores. */
function record(key: string, other: string, id: string): void {
  localStorage.setItem(key, id);
  localStorage.removeItem(other);
  writeCookie(key, id);
  expireCookie(other);
}

/**
 * Creates the owner's staff profile in a business the user owns but holds no profile in yet, and
 * gives its id; null when there is no signed-in user or the backend refuses the row.
 */
async function createOwnerProfile(businessId: string): Promise<string | null> {
  const client = createClient();
  const { data: found } = await client.auth.getUser();
  const user = found.user;
  if (!user) return null;
  const { data, error } = await client
    .from('app_users')
    .insert({
      auth_uid: user.id,
      business_id: businessId,
      role: 'owner',
      name: user.user_metadata?.name || DEFAULT_OWNER_NAME,
      email: user.email,
      is_active: true,
    })
    .select<{ id: string }>('id')
    .single();
  if (error || typeof data?.id !== 'string') return null;
  return data.id;
}

/** Records a business profile as the active one, creating the owner profile first when needed. */
export async function setActiveProfileClient(profileId: string): Promise<ActivationResult> {
  let id = profileId;
  if (profileId.startsWith(CREATE_OWNER_PREFIX)) {
    const created = await createOwnerProfile(profileId.slice(CREATE_OWNER_PREFIX.length));
    if (created === null) return { success: false };
    id = created;
  }
  record(ACTIVE_PROFILE_KEY, ACTIVE_SUPPLIER_KEY, id);
  return { success: true };
}

/** Records a supplier profile as the active one; the id is not checked with the backend. */
export async function setActiveSupplierProfileClient(supplierProfileId: string): Promise<ActivationResult> {
  record(ACTIVE_SUPPLIER_KEY, ACTIVE_PROFILE_KEY, supplierProfileId);
  return { success: true };
}

/** Forgets the recorded profile of either kind. */
export function clearActiveProfileContextClient(): void {
  localStorage.removeItem(ACTIVE_PROFILE_KEY);
  localStorage.removeItem(ACTIVE_SUPPLIER_KEY);
  expireCookie(ACTIVE_PROFILE_KEY);
  expireCookie(ACTIVE_SUPPLIER_KEY);
}
