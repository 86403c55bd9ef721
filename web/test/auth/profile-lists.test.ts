import { describe, expect, it, vi } from 'vitest';
import { fakeBackend } from './backend-fixture';
import { getProfilesForUserClient, getSupplierProfilesForUserClient } from '../../src/auth/profile-lists';
import { FakeFetch, jwt, sessionWith, storeSession, tokenAnswer, USER } from '../backend/fakes';

const APP_USERS = '?select=id,name,role,business_id,businesses(name,logo_url)&auth_uid=eq.user-1&is_active=eq.true';
const SUPPLIER_USERS = '?select=id,name,role,supplier_id,suppliers(name,logo_url)&auth_uid=eq.user-1&is_active=eq.true';

/** The query of the first read of a table, decoded for reading. */
const readQuery = (fetch: FakeFetch, path: string) => decodeURIComponent(fetch.callsTo('GET', path)[0]?.query ?? '');

const procedureRow = (profile_id: string | null, business_id: string, business_name: string) => ({
  profile_id, business_id, business_name, user_name: 'Víctor', role: 'owner', logo_url: null,
});

describe('business profiles', () => {
  it('come from the procedure in its order, businesses owned without a profile included', async () => {
    const fetch = fakeBackend()
      .on('GET', '/auth/v1/user', { json: USER })
      .on('POST', '/rest/v1/rpc/get_user_businesses', {
        json: [procedureRow('p2', 'b2', 'Minimarket'), procedureRow(null, 'b1', 'Farmacia')],
      });
    storeSession(sessionWith(3600));
    const profiles = await getProfilesForUserClient();
    expect(profiles.map((p) => [p.id, p.businesses?.name])).toEqual([
      ['p2', 'Minimarket'],
      ['CREATE_OWNER_b1', 'Farmacia'],
    ]);
    expect(fetch.callsTo('POST', '/rest/v1/rpc/get_user_businesses')[0]?.body).toEqual({});
    expect(fetch.callsTo('GET', '/rest/v1/app_users')).toEqual([]);
  });

  it.each([
    ['the procedure fails', { status: 404, json: { code: 'PGRST202', message: 'no such function', details: null, hint: null } }],
    ['the procedure finds nothing', { json: [] }],
    ['the procedure answers something else', { json: { rows: 1 } }],
  ])('fall back to the profiles read when %s', async (_case, reply) => {
    const fetch = fakeBackend()
      .on('GET', '/auth/v1/user', { json: USER })
      .on('POST', '/rest/v1/rpc/get_user_businesses', reply)
      .on('GET', '/rest/v1/app_users', {
        json: [
          { id: 'p1', name: 'Ana', role: 'cashier', business_id: 'b1', businesses: { name: 'Colmado', logo_url: 'l.png' } },
          { id: 'p2', name: 'Ana', role: 'owner', business_id: 'b2', businesses: null },
        ],
      });
    storeSession(sessionWith(3600));
    const profiles = await getProfilesForUserClient();
    expect(readQuery(fetch, '/rest/v1/app_users')).toBe(APP_USERS);
    expect(profiles).toEqual([
      { id: 'p1', name: 'Ana', role: 'cashier', businesses: { name: 'Colmado', logo_url: 'l.png' } },
      { id: 'p2', name: 'Ana', role: 'owner', businesses: { name: 'Negocio', logo_url: null } },
    ]);
  });

  it('are none when both the procedure and the read fail', async () => {
    fakeBackend()
      .on('GET', '/auth/v1/user', { json: USER })
      .on('POST', '/rest/v1/rpc/get_user_businesses', { networkError: 'Failed to fetch' })
      .on('GET', '/rest/v1/app_users', { status: 500, text: 'boom' });
    storeSession(sessionWith(3600));
    expect(await getProfilesForUserClient()).toEqual([]);
  });

  it('installs a session handed in before reading', async () => {
    const access = jwt({ exp: Math.round(Date.now() / 1000) + 3600, sub: 'user-1' });
    const fetch = fakeBackend()
      .on('GET', '/auth/v1/user', { json: USER })
      .on('POST', '/rest/v1/rpc/get_user_businesses', { json: [procedureRow('p1', 'b1', 'Colmado')] });
    const profiles = await getProfilesForUserClient(undefined, { access_token: access, refresh_token: 'r' });
    expect(profiles.map((p) => p.id)).toEqual(['p1']);
    expect(fetch.callsTo('POST', '/rest/v1/rpc/get_user_businesses')[0]?.headers.authorization).toBe(`Bearer ${access}`);
  });
});

describe('supplier profiles', () => {
  it('read the active rows of the user given, each with its company', async () => {
    const fetch = fakeBackend().on('GET', '/rest/v1/supplier_users', {
      json: [
        { id: 's1', name: 'Susana', role: 'owner', supplier_id: 'c1', suppliers: { name: 'Caribe', logo_url: null } },
        { id: 's2', name: 'Susana', role: 'manager', supplier_id: 'c2', suppliers: [{ name: 'Atlántico', logo_url: 'a.png' }] },
      ],
    });
    const profiles = await getSupplierProfilesForUserClient('user-1');
    expect(readQuery(fetch, '/rest/v1/supplier_users')).toBe(SUPPLIER_USERS);
    expect(profiles.map((p) => [p.id, p.role, p.supplier])).toEqual([
      ['s1', 'owner', { name: 'Caribe', logo_url: null }],
      ['s2', 'manager', { name: 'Atlántico', logo_url: 'a.png' }],
    ]);
  });

  it.each([
    ['a refused read', { status: 401, json: { code: 'PGRST301', message: 'JWT expired', details: null, hint: null } }],
    ['an answer that is not a list', { json: { id: 's1' } }],
  ])('are none after %s', async (_case, reply) => {
    fakeBackend().on('GET', '/rest/v1/supplier_users', reply);
    expect(await getSupplierProfilesForUserClient('user-1')).toEqual([]);
  });
});

describe('finding the user', () => {
  it.each([
    ['business', getProfilesForUserClient],
    ['supplier', getSupplierProfilesForUserClient],
  ])('signed out, the %s list gives up after six tries 200 ms apart, reading nothing', async (_kind, list) => {
    vi.useFakeTimers();
    const fetch = fakeBackend();
    let result: unknown;
    void list().then((profiles) => (result = profiles));
    await vi.advanceTimersByTimeAsync(1199);
    expect(result).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(result).toEqual([]);
    expect(fetch.calls).toEqual([]);
  });

  it('finds a session that arrives while it waits', async () => {
    vi.useFakeTimers();
    const fetch = fakeBackend()
      .on('GET', '/auth/v1/user', { json: USER })
      .on('GET', '/rest/v1/supplier_users', { json: [] });
    let result: unknown;
    void getSupplierProfilesForUserClient().then((profiles) => (result = profiles));
    await vi.advanceTimersByTimeAsync(450);
    storeSession({ ...tokenAnswer('9'), expires_at: Math.round(Date.now() / 1000) + 3600 });
    await vi.advanceTimersByTimeAsync(200);
    expect(result).toEqual([]);
    expect(readQuery(fetch, '/rest/v1/supplier_users')).toBe(SUPPLIER_USERS);
    expect(fetch.callsTo('GET', '/rest/v1/supplier_users')[0]?.headers.authorization).toBe('Bearer access-9');
  });
});
