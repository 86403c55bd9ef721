// @vitest-environment node
// The pages' backend client against a live local backend: the whole road of an account, from
// sign-up to refresh rotation. Runs only when a server is named (CTest label "backend" starts one);
// the plain vitest run skips it.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { BackendClient } from '../../src/backend/client';
import { clientConfig } from '../../src/backend/client-config';
import type { KeyValueStore } from '../../src/backend/session-store';

const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const BASE_URL = env.MERCAVO_INTEGRATION_BACKEND_URL ?? '';
const KEY = env.MERCAVO_INTEGRATION_BACKEND_KEY ?? '';
const EMAIL = `integracion-${Date.now()}@shop.test`;
const PASSWORD = 'secreto123';
const REDIRECT = 'http://127.0.0.1:4173/auth/callback';

/** A session store the test can read and age. */
class MapStore implements KeyValueStore {
  readonly items = new Map<string, string>();
  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.items.set(key, value);
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
}

const clients: BackendClient[] = [];
function newClient(store = new MapStore()): { client: BackendClient; store: MapStore } {
  const client = new BackendClient(clientConfig(BASE_URL, KEY), { locks: null, storage: store });
  clients.push(client);
  return { client, store };
}

function storedSession(store: MapStore): Record<string, unknown> {
  const [, value] = [...store.items].find(([key]) => key.endsWith('-auth-token')) ?? [];
  return value ? (JSON.parse(value) as Record<string, unknown>) : {};
}

afterAll(() => {
  for (const client of clients) client.auth.stopAutoRefresh();
});

describe.skipIf(!BASE_URL || !KEY)('backend client against the local backend', () => {
  let client: BackendClient;
  let store: MapStore;
  let userId = '';
  let businessId = '';
  let objectPath = '';

  beforeAll(() => {
    ({ client, store } = newClient());
  });

  it('signs up, reads the mailed link, verifies it and signs in', async () => {
    const signUp = await client.auth.signUp({
      email: EMAIL,
      password: PASSWORD,
      options: { data: { full_name: 'Prueba Integración', role: 'business' }, emailRedirectTo: REDIRECT },
    });
    expect(signUp.error).toBeNull();
    expect(signUp.data.session).toBeNull();
    userId = signUp.data.user?.id ?? '';
    expect(signUp.data.user?.user_metadata).toEqual({ full_name: 'Prueba Integración', role: 'business' });

    const early = await client.auth.signInWithPassword(EMAIL, PASSWORD);
    expect(early.error?.code).toBe('email_not_confirmed');

    const mails = (await (await fetch(`${BASE_URL}/_dev/mail.json`)).json()) as { to: string; link: string }[];
    const link = new URL(mails.find((mail) => mail.to === EMAIL)?.link ?? '');
    expect(`${link.origin}${link.pathname}`).toBe(REDIRECT);
    const verified = await client.auth.verifyOtp({ token_hash: link.searchParams.get('token_hash') ?? '', type: 'email' });
    expect(verified.error).toBeNull();
    expect((await client.auth.getSession()).data.session?.user.id).toBe(userId);

    const signedIn = await client.auth.signInWithPassword(EMAIL, PASSWORD);
    expect(signedIn.error).toBeNull();
    expect((await client.auth.getUser()).data.user?.email).toBe(EMAIL);
  });

  it('inserts rows and reads them back with embedding', async () => {
    const business = await client
      .from('businesses')
      .insert([{ owner_id: userId, name: 'Colmado Integración', email: EMAIL, onboarding_step: 1 }])
      .select('*')
      .single();
    expect(business.error).toBeNull();
    businessId = String((business.data as { id?: string } | null)?.id ?? '');
    expect(businessId).not.toBe('');

    const profile = await client
      .from('app_users')
      .insert({ auth_uid: userId, business_id: businessId, role: 'owner', name: 'Dueno', email: EMAIL, is_active: true })
      .select('id')
      .single();
    expect(profile.error).toBeNull();

    const listed = await client
      .from('app_users')
      .select('id, name, role, businesses(name, logo_url)')
      .eq('auth_uid', userId)
      .eq('is_active', true);
    expect(listed.error).toBeNull();
    expect(listed.data).toEqual([
      { id: (profile.data as { id: string }).id, name: 'Dueno', role: 'owner', businesses: { name: 'Colmado Integración', logo_url: null } },
    ]);

    const onboarding = await client.from('businesses').select('onboarding_completed').eq('owner_id', userId).maybeSingle();
    expect(onboarding.data).toEqual({ onboarding_completed: false });

    const rows = await client.rpc('get_user_businesses');
    expect(rows.error).toBeNull();
    expect(rows.data).toEqual([
      expect.objectContaining({ business_id: businessId, business_name: 'Colmado Integración', role: 'owner' }),
    ]);
  });

  it('reports two rows for a zero-or-one read as PGRST116', async () => {
    await client.from('businesses').insert([{ owner_id: userId, name: 'Segundo' }]);
    const read = await client.from('businesses').select('id').eq('owner_id', userId).maybeSingle();
    expect(read.data).toBeNull();
    expect(read.error?.code).toBe('PGRST116');
  });

  it('uploads a file, refuses the same path again, serves it publicly and removes it', async () => {
    objectPath = `${businessId}/rnc/${Date.now()}.pdf`;
    const bucket = client.storage.from('documents');
    const file = new Blob(['%PDF-1.4 prueba'], { type: 'application/pdf' });
    const first = await bucket.upload(objectPath, file);
    expect(first.error).toBeNull();
    expect(first.data?.path).toBe(objectPath);

    const again = await bucket.upload(objectPath, file);
    expect(again.error).not.toBeNull();
    expect(again.data).toBeNull();

    const served = await fetch(bucket.getPublicUrl(objectPath).data.publicUrl);
    expect(served.status).toBe(200);
    expect(await served.text()).toBe('%PDF-1.4 prueba');

    const removed = await bucket.remove([objectPath]);
    expect(removed.error).toBeNull();
    expect(removed.data).toHaveLength(1);
    expect((await fetch(bucket.getPublicUrl(objectPath).data.publicUrl)).status).toBe(404);
  });

  it('rotates the refresh token; another tab refreshing with the spent one at once gets the same new pair', async () => {
    const before = storedSession(store);
    // Age the stored session so the next read refreshes it.
    store.setItem(
      [...store.items.keys()].find((key) => key.endsWith('-auth-token')) ?? '',
      JSON.stringify({ ...before, expires_at: Math.floor(Date.now() / 1000) + 30 }),
    );
    const refreshed = await client.auth.getSession();
    expect(refreshed.error).toBeNull();
    expect(refreshed.data.session?.refresh_token).not.toBe(before.refresh_token);

    // Within the backend's reuse interval a second use is a race, not a theft: no sign-out.
    const other = newClient();
    other.store.setItem(
      [...store.items.keys()].find((key) => key.endsWith('-auth-token')) ?? '',
      JSON.stringify({ ...before, expires_at: Math.floor(Date.now() / 1000) + 30 }),
    );
    const raced = await other.client.auth.getSession();
    expect(raced.error).toBeNull();
    expect(raced.data.session?.refresh_token).toBe(refreshed.data.session?.refresh_token);
    expect(raced.data.session?.access_token).toBe(refreshed.data.session?.access_token);
  });
});
