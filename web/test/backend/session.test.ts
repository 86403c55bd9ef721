import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addressParams } from '../../src/backend/address-session';
import { AuthApi } from '../../src/backend/auth-api';
import { toAuthError } from '../../src/backend/auth-errors';
import { SessionLock } from '../../src/backend/lock';
import { SessionManager } from '../../src/backend/session';
import { memoryStore, SessionStore } from '../../src/backend/session-store';
import {
  BASE_URL, FakeFetch, FakeLocks, KEY, STORAGE_KEY, USER, makeClient, sessionWith, stopClients, storeSession, storedSession, tokenAnswer,
} from './fakes';

const NOW = new Date('2025-03-01T12:00:00Z');
const REFRESH = ['POST', '/auth/v1/token'] as const;
const AUTH_URL = `${BASE_URL}/auth/v1`;

function setVisibility(state: DocumentVisibilityState): void {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

let fetch: FakeFetch;
beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  fetch = new FakeFetch();
});
afterEach(() => {
  stopClients();
  localStorage.clear();
  history.replaceState(null, '', '/');
  Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
  vi.useRealTimers();
});

describe('session in the page address', () => {
  it('takes up a recovery link: stored, user fetched once with its token, fragment emptied', async () => {
    history.replaceState(null, '', '/reset-password#access_token=link-token&refresh_token=link-refresh&expires_in=3600&token_type=bearer&type=recovery');
    fetch.on('GET', '/auth/v1/user', { json: USER });
    const client = makeClient(fetch);
    await client.auth.ready;
    expect(fetch.calls.map((c) => [c.method, c.path, c.headers.authorization])).toEqual([['GET', '/auth/v1/user', 'Bearer link-token']]);
    expect(storedSession()).toEqual({
      access_token: 'link-token', refresh_token: 'link-refresh', expires_in: 3600, token_type: 'bearer',
      expires_at: NOW.getTime() / 1000 + 3600, user: USER,
    });
    expect(location.hash).toBe('');
    expect(location.pathname).toBe('/reset-password');
  });

  it('an error in the link leaves a stored session alone, even one due for refresh', async () => {
    const stored = sessionWith(60);
    storeSession(stored);
    history.replaceState(null, '', '/auth/callback#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid');
    await makeClient(fetch).auth.ready;
    expect(fetch.calls).toEqual([]);
    expect(storedSession()).toEqual(stored);
  });

  it.each([
    ['a missing token_type', '#access_token=t&refresh_token=r&expires_in=3600'],
    ['a lifetime that is not a number', '#access_token=t&refresh_token=r&expires_in=soon&token_type=bearer'],
  ])('a link with %s takes nothing', async (_case, fragment) => {
    history.replaceState(null, '', `/reset-password${fragment}`);
    await makeClient(fetch).auth.ready;
    expect(fetch.calls).toEqual([]);
    expect(storedSession()).toBeNull();
  });

  it('a token the service refuses is not stored', async () => {
    history.replaceState(null, '', '/reset-password#access_token=t&refresh_token=r&expires_in=3600&token_type=bearer');
    fetch.on('GET', '/auth/v1/user', { status: 401, json: { msg: 'invalid JWT' } });
    await makeClient(fetch).auth.ready;
    expect(storedSession()).toBeNull();
  });

  it('query parameters win over fragment parameters', () => {
    const params = addressParams('https://x.test/p?access_token=from-query#access_token=from-fragment&type=recovery');
    expect(Object.fromEntries(params)).toEqual({ access_token: 'from-query', type: 'recovery' });
  });
});

describe('reading and refreshing the session', () => {
  it('a fresh session costs no request and no timer', async () => {
    storeSession(sessionWith(3600));
    const client = makeClient(fetch);
    await client.auth.ready;
    await vi.advanceTimersByTimeAsync(0);
    const timers = vi.getTimerCount();
    const { data } = await client.auth.getSession();
    expect(data.session?.access_token).toBe('access-1');
    expect(fetch.calls).toEqual([]);
    expect(vi.getTimerCount()).toBe(timers);
  });

  it('60 s left: two simultaneous reads share a single refresh', async () => {
    storeSession(sessionWith(3600));
    fetch.on(...REFRESH, { json: tokenAnswer('2') });
    const client = makeClient(fetch);
    await client.auth.ready;
    vi.setSystemTime(NOW.getTime() + 3540_000);
    const [a, b] = await Promise.all([client.auth.getSession(), client.auth.getSession()]);
    expect(fetch.callsTo(...REFRESH).map((c) => [c.query, c.body, c.headers.authorization])).toEqual([
      ['?grant_type=refresh_token', { refresh_token: 'refresh-1' }, `Bearer ${KEY}`],
    ]);
    expect([a.data.session?.access_token, b.data.session?.access_token]).toEqual(['access-2', 'access-2']);
    expect(storedSession()?.access_token).toBe('access-2');
  });

  it('a session due at page start is refreshed once by start-up, not again by the first read', async () => {
    storeSession(sessionWith(60));
    fetch.on(...REFRESH, { json: tokenAnswer('2') });
    const { data } = await makeClient(fetch).auth.getSession();
    expect(data.session?.access_token).toBe('access-2');
    expect(fetch.callsTo(...REFRESH)).toHaveLength(1);
  });

  it('refresh refused with 400 deletes the session; getUser then asks nothing', async () => {
    storeSession(sessionWith(60));
    fetch.on(...REFRESH, { status: 400, json: { error_code: 'refresh_token_not_found', msg: 'Invalid Refresh Token' } });
    const client = makeClient(fetch);
    await client.auth.ready;
    expect(storedSession()).toBeNull();
    const { data, error } = await client.auth.getUser();
    expect(data.user).toBeNull();
    expect(error?.message).toBe('Auth session missing!');
    expect(fetch.calls).toHaveLength(1);
  });

  it('503, 503, 503, 200: attempts 200, 400 and 800 ms apart, new session stored', async () => {
    storeSession(sessionWith(60));
    fetch.on(...REFRESH, { status: 503, text: '' }, { status: 503, text: '' }, { status: 503, text: '' }, { json: tokenAnswer('2') });
    const read = makeClient(fetch).auth.getSession();
    await vi.advanceTimersByTimeAsync(1400);
    const { data } = await read;
    const [first = 0, ...rest] = fetch.times;
    expect(rest.map((t, i) => t - (fetch.times[i] ?? first))).toEqual([200, 400, 800]);
    expect(data.session?.access_token).toBe('access-2');
    expect(storedSession()?.access_token).toBe('access-2');
  });

  it('retryable failures that run out of time keep the stored session', async () => {
    const store = new SessionStore(STORAGE_KEY, memoryStore());
    const stored = sessionWith(60);
    store.save(stored);
    fetch.on(...REFRESH, { networkError: 'Could not connect to the server.' });
    const manager = new SessionManager(store, new SessionLock('l', 10_000, undefined), new AuthApi(AUTH_URL, KEY, fetch.fn));
    const outcome = manager.refresh('refresh-1').catch((thrown: unknown) => toAuthError(thrown));
    await vi.advanceTimersByTimeAsync(30_000);
    // Waits 200..12800 ms end inside the 30 s window; the next (25600 ms) would not.
    expect(fetch.times.map((t) => t - NOW.getTime())).toEqual([0, 200, 600, 1400, 3000, 6200, 12600, 25400]);
    expect(await outcome).toMatchObject({ name: 'AuthRetryableFetchError', status: 0, message: 'Could not connect to the server.' });
    expect(store.read()).toEqual(stored);
  });

  it.each([
    ['without refresh_token', JSON.stringify({ access_token: 'a', expires_at: 1 })],
    ['without expires_at', JSON.stringify({ access_token: 'a', refresh_token: 'r' })],
    ['that is not JSON', 'not json'],
    ['that is a JSON string', '"access-1"'],
    ['whose fields have the wrong types', JSON.stringify({ access_token: 1, refresh_token: null, expires_at: 'x' })],
    ['whose expires_at is text', JSON.stringify({ access_token: 'a', refresh_token: 'r', expires_at: '9999999999' })],
    ['with empty tokens', JSON.stringify({ access_token: '', refresh_token: '', expires_at: 9999999999 })],
    ['that is an array', JSON.stringify([{ access_token: 'a', refresh_token: 'r', expires_at: 1 }])],
  ])('a stored value %s is deleted on the first read', async (_case, text) => {
    localStorage.setItem(STORAGE_KEY, text);
    const { data, error } = await makeClient(fetch).auth.getSession();
    expect(data.session).toBeNull();
    expect(error).toBeNull();
    expect(localStorage.getItem(STORAGE_KEY)).toBeNull();
    expect(fetch.calls).toEqual([]);
  });
});

describe('refresh timer', () => {
  it('ticks at once and every 30 s, refreshing when three ticks or fewer remain', async () => {
    storeSession(sessionWith(150));
    fetch.on(...REFRESH, { json: tokenAnswer('2') });
    await makeClient(fetch).auth.ready;
    await vi.advanceTimersByTimeAsync(59_999);
    expect(fetch.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetch.times).toEqual([NOW.getTime() + 60_000]);
    expect(storedSession()?.access_token).toBe('access-2');
  });

  it('stops while hidden; on becoming visible restores and refreshes under the lock', async () => {
    storeSession(sessionWith(3600));
    fetch.on(...REFRESH, { json: tokenAnswer('2') });
    const locks = new FakeLocks();
    await makeClient(fetch, locks).auth.ready;
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(3600_000);
    expect(fetch.calls).toEqual([]);
    const before = locks.requests.length;
    setVisibility('visible');
    await vi.advanceTimersByTimeAsync(0);
    expect(fetch.callsTo(...REFRESH)).toHaveLength(1);
    expect(locks.requests[before]).toEqual({ name: `lock:${STORAGE_KEY}`, ifAvailable: false });
    expect(storedSession()?.access_token).toBe('access-2');
  });

  it('a tick never waits for a lock held elsewhere', async () => {
    storeSession(sessionWith(100));
    const locks = new FakeLocks();
    await makeClient(fetch, locks).auth.ready;
    const release = locks.holdElsewhere(`lock:${STORAGE_KEY}`);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(locks.requests.filter((r) => r.ifAvailable)).toHaveLength(2);
    expect(fetch.calls).toEqual([]);
    release();
  });
});
