import { afterEach, describe, expect, it, vi } from 'vitest';
import { createClient } from '../../src/backend';
import { clientConfig } from '../../src/backend/client-config';
import { chooseStore } from '../../src/backend/session-store';
import { FakeFetch, STORAGE_KEY, tokenAnswer } from './fakes';

afterEach(() => localStorage.clear());

describe('createClient', () => {
  it('is one client per page, keeping its session under the key the settings give', async () => {
    const fetch = new FakeFetch().on('POST', '/auth/v1/token', { json: tokenAnswer('2') });
    vi.stubGlobal('fetch', fetch.fn);
    const client = createClient();
    try {
      expect(createClient()).toBe(client);
      await client.auth.signInWithPassword('ana@example.com', 'secreto');
      expect(JSON.parse(localStorage.getItem(STORAGE_KEY) ?? 'null')).toMatchObject({ access_token: 'access-2' });
    } finally {
      client.auth.stopAutoRefresh();
      vi.unstubAllGlobals();
    }
  });
});

describe('client settings', () => {
  it.each([
    ['https://abcdefghijklmnop.supabase.co', 'https://abcdefghijklmnop.supabase.co/', 'sb-abcdefghijklmnop-auth-token'],
    ['http://127.0.0.1:54321/', 'http://127.0.0.1:54321/', 'sb-127-auth-token'],
    ['http://localhost:54321/base', 'http://localhost:54321/base/', 'sb-localhost-auth-token'],
  ])('%s', (url, baseUrl, storageKey) => {
    const config = clientConfig(url, 'k');
    expect(config).toMatchObject({ baseUrl, storageKey, lockWaitMs: 10_000 });
    expect([config.authUrl, config.restUrl, config.storageUrl]).toEqual([`${baseUrl}auth/v1`, `${baseUrl}rest/v1`, `${baseUrl}storage/v1`]);
  });

  it('keeps the session in memory when local storage refuses the test write', () => {
    const refusing = { getItem: () => null, setItem: () => { throw new Error('QuotaExceededError'); }, removeItem: () => undefined };
    const store = chooseStore(refusing);
    expect(store).not.toBe(refusing);
    store.setItem('k', 'v');
    expect(store.getItem('k')).toBe('v');
    expect(chooseStore(localStorage)).toBe(localStorage);
  });
});
