// @vitest-environment node
// The local backend's integration run drives this client from Node: no window, no local storage,
// no lock facility.
import { describe, expect, it } from 'vitest';
import { BackendClient } from '../../src/backend/client';
import { clientConfig } from '../../src/backend/client-config';
import { BASE_URL, FakeFetch, KEY, tokenAnswer } from './fakes';

describe('client outside a page', () => {
  it('signs in, keeps the session in memory and uses it for requests', async () => {
    expect(typeof localStorage).toBe('undefined');
    const fetch = new FakeFetch()
      .on('POST', '/auth/v1/token', { json: tokenAnswer('2') })
      .on('GET', '/rest/v1/app_users', { json: [{ id: 'p-1' }] });
    const client = new BackendClient(clientConfig(BASE_URL, KEY), { fetchFn: fetch.fn });
    try {
      expect((await client.auth.signInWithPassword('ana@example.com', 'secreto')).error).toBeNull();
      expect((await client.auth.getSession()).data.session?.access_token).toBe('access-2');
      const { data } = await client.from('app_users').select('id').eq('auth_uid', 'user-1');
      expect(data).toEqual([{ id: 'p-1' }]);
      expect(fetch.calls[1]?.headers.authorization).toBe('Bearer access-2');
    } finally {
      client.auth.stopAutoRefresh();
    }
  });
});
