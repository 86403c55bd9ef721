import { describe, expect, it, vi } from 'vitest';
import { fakeBackend, recordCookies } from './backend-fixture';
import { signInAndListProfiles } from '../../src/auth/sign-in';
import { CONNECTION_MESSAGE } from '../../src/auth/sign-in-decision';
import type { Reply } from '../backend/fakes';
import { deferred, tokenAnswer, USER } from '../backend/fakes';

const rejected = (json: object): Reply => ({ status: 400, json });

describe('a failed sign-in', () => {
  it.each([
    ["the service's message", rejected({ code: 'invalid_credentials', message: 'Invalid login credentials' }), 'Invalid login credentials'],
    ['a plain Spanish text when the backend cannot be reached', { networkError: 'Failed to fetch' }, CONNECTION_MESSAGE],
    ['"No se pudo obtener el usuario autenticado." when the user has no id', { json: { ...tokenAnswer('1'), user: { ...USER, id: '' } } }, 'No se pudo obtener el usuario autenticado.'],
  ])('reads %s and forgets the recorded profile first', async (_case, reply, message) => {
    const fetch = fakeBackend().on('POST', '/auth/v1/token', reply);
    const cookies = recordCookies();
    localStorage.setItem('active_profile_id', 'earlier');
    localStorage.setItem('active_supplier_id', 'earlier');

    expect(await signInAndListProfiles('ana@example.com', ' secreto ')).toEqual({ data: null, error: { message } });

    expect([localStorage.getItem('active_profile_id'), localStorage.getItem('active_supplier_id')]).toEqual([null, null]);
    expect(cookies.map((c) => c.split(';')[0])).toEqual(['active_profile_id=', 'active_supplier_id=']);
    expect(fetch.callsTo('POST', '/auth/v1/token')[0]?.body).toEqual({
      email: 'ana@example.com',
      password: ' secreto ',
      gotrue_meta_security: {},
    });
    expect(fetch.calls.filter((c) => c.path.startsWith('/rest/'))).toEqual([]);
  });
});

describe('a successful sign-in', () => {
  it("reads both kinds of the user's active profiles with the new session", async () => {
    const fetch = fakeBackend()
      .on('POST', '/auth/v1/token', { json: tokenAnswer('7') })
      .on('GET', '/rest/v1/app_users', { json: [{ id: 'p1', name: 'Ana', role: 'owner', businesses: null }] })
      .on('GET', '/rest/v1/supplier_users', { json: [{ id: 's1', name: 'Ana', role: 'owner', suppliers: [{ name: 'Caribe', logo_url: null }] }] });

    const outcome = await signInAndListProfiles('ana@example.com', 'secreto');

    expect(outcome).toEqual({
      data: {
        business: [{ id: 'p1', name: 'Ana', role: 'owner', businesses: null }],
        supplier: [{ id: 's1', name: 'Ana', role: 'owner', supplier: { name: 'Caribe', logo_url: null } }],
      },
      error: null,
    });
    // Issued together: their order on the wire is not fixed.
    const reads = fetch.calls.filter((c) => c.path.startsWith('/rest/'));
    expect(reads.map((c) => [c.path, decodeURIComponent(c.query), c.headers.authorization]).sort()).toEqual([
      ['/rest/v1/app_users', '?select=id,name,role,businesses(name,logo_url)&auth_uid=eq.user-1&is_active=eq.true', 'Bearer access-7'],
      ['/rest/v1/supplier_users', '?select=id,name,role,suppliers(name,logo_url)&auth_uid=eq.user-1&is_active=eq.true', 'Bearer access-7'],
    ]);
  });

  it('issues both reads before either answers', async () => {
    const held = deferred<Reply>();
    const fetch = fakeBackend()
      .on('POST', '/auth/v1/token', { json: tokenAnswer('7') })
      .on('GET', '/rest/v1/app_users', () => held.promise)
      .on('GET', '/rest/v1/supplier_users', { json: [] });
    const outcome = signInAndListProfiles('ana@example.com', 'secreto');
    await vi.waitFor(() => expect(fetch.callsTo('GET', '/rest/v1/supplier_users')).toHaveLength(1));
    held.resolve({ json: [] });
    expect(await outcome).toEqual({ data: { business: [], supplier: [] }, error: null });
  });

  it('counts a refused read as no profiles of that kind, silently', async () => {
    fakeBackend()
      .on('POST', '/auth/v1/token', { json: tokenAnswer('7') })
      .on('GET', '/rest/v1/app_users', { status: 500, json: { code: 'XX000', message: 'boom', details: null, hint: null } })
      .on('GET', '/rest/v1/supplier_users', { networkError: 'Failed to fetch' });
    expect(await signInAndListProfiles('ana@example.com', 'secreto')).toEqual({ data: { business: [], supplier: [] }, error: null });
  });
});
