import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authAnswerError } from '../../src/backend/auth-errors';
import type { BackendClient } from '../../src/backend/client';
import {
  CLIENT_INFO, FakeFetch, KEY, STORAGE_KEY, USER, jwt, makeClient, sessionWith, stopClients, storeSession, storedSession, tokenAnswer,
} from './fakes';

const NOW = new Date('2025-03-01T12:00:00Z');
const nowSeconds = NOW.getTime() / 1000;

function authHeaders(token = KEY, withBody = true): Record<string, string> {
  const headers: Record<string, string> = {
    apikey: KEY, authorization: `Bearer ${token}`, 'x-client-info': CLIENT_INFO, 'x-supabase-api-version': '2024-01-01',
  };
  if (withBody) headers['content-type'] = 'application/json;charset=UTF-8';
  return headers;
}

describe('auth operations on the wire', () => {
  let fetch: FakeFetch;
  beforeEach(() => {
    vi.useFakeTimers({ now: NOW });
    fetch = new FakeFetch()
      .on('POST', '/auth/v1/token', { json: tokenAnswer('2') })
      .on('POST', '/auth/v1/signup', { json: USER })
      .on('POST', '/auth/v1/verify', { json: tokenAnswer('3') })
      .on('POST', '/auth/v1/recover', { json: {} })
      .on('POST', '/auth/v1/resend', { json: {} })
      .on('GET', '/auth/v1/user', { json: USER })
      .on('PUT', '/auth/v1/user', { json: USER });
  });
  afterEach(() => {
    stopClients();
    localStorage.clear();
    vi.useRealTimers();
  });

  const freshToken = jwt({ sub: 'user-1', exp: nowSeconds + 3600 });
  const callback = 'http://localhost:3000/auth/callback?next=/x';

  it.each([
    {
      op: 'signInWithPassword',
      run: (c: BackendClient) => c.auth.signInWithPassword('ana@example.com', 'secreto'),
      method: 'POST', path: '/auth/v1/token', query: '?grant_type=password',
      body: { email: 'ana@example.com', password: 'secreto', gotrue_meta_security: {} },
    },
    {
      op: 'signUp',
      run: (c: BackendClient) =>
        c.auth.signUp('ana@example.com', 'secreto', { data: { full_name: 'Ana', role: 'business' }, emailRedirectTo: callback }),
      method: 'POST', path: '/auth/v1/signup',
      query: '?redirect_to=http%3A%2F%2Flocalhost%3A3000%2Fauth%2Fcallback%3Fnext%3D%2Fx',
      body: {
        email: 'ana@example.com', password: 'secreto', data: { full_name: 'Ana', role: 'business' },
        gotrue_meta_security: {}, code_challenge: null, code_challenge_method: null,
      },
    },
    {
      op: 'signUp without metadata',
      run: (c: BackendClient) => c.auth.signUp({ email: 'ana@example.com', password: 'secreto' }),
      method: 'POST', path: '/auth/v1/signup', query: '',
      body: { email: 'ana@example.com', password: 'secreto', data: {}, gotrue_meta_security: {}, code_challenge: null, code_challenge_method: null },
    },
    {
      op: 'verifyOtp',
      run: (c: BackendClient) => c.auth.verifyOtp({ token_hash: 'hash-1', type: 'email' }),
      method: 'POST', path: '/auth/v1/verify', query: '',
      body: { token_hash: 'hash-1', type: 'email', gotrue_meta_security: {} },
    },
    {
      op: 'exchangeCodeForSession with no stored verifier',
      run: (c: BackendClient) => c.auth.exchangeCodeForSession('code-1'),
      method: 'POST', path: '/auth/v1/token', query: '?grant_type=pkce',
      body: { auth_code: 'code-1', code_verifier: '' },
    },
    {
      op: 'resetPasswordForEmail',
      run: (c: BackendClient) => c.auth.resetPasswordForEmail('ana@example.com', { redirectTo: 'http://localhost:3000/reset-password' }),
      method: 'POST', path: '/auth/v1/recover', query: '?redirect_to=http%3A%2F%2Flocalhost%3A3000%2Freset-password',
      body: { email: 'ana@example.com', code_challenge: null, code_challenge_method: null, gotrue_meta_security: {} },
    },
    {
      op: 'resend',
      run: (c: BackendClient) => c.auth.resend({ type: 'signup', email: 'Ana@Example.com', options: { emailRedirectTo: callback } }),
      method: 'POST', path: '/auth/v1/resend',
      query: '?redirect_to=http%3A%2F%2Flocalhost%3A3000%2Fauth%2Fcallback%3Fnext%3D%2Fx',
      body: { email: 'Ana@Example.com', type: 'signup', gotrue_meta_security: {} },
    },
    {
      op: 'setSession with a live token',
      run: (c: BackendClient) => c.auth.setSession({ access_token: freshToken, refresh_token: 'refresh-9' }),
      method: 'GET', path: '/auth/v1/user', query: '', token: freshToken,
    },
  ])('$op', async ({ run, method, path, query, body, token }) => {
    const result = await run(makeClient(fetch));
    expect(result.error).toBeNull();
    expect(fetch.calls).toEqual([{ method, path, query, headers: authHeaders(token, body !== undefined), body }]);
  });

  it.each([
    ['getUser', (c: BackendClient) => c.auth.getUser(), 'GET', undefined],
    ['updateUser', (c: BackendClient) => c.auth.updateUser({ password: 'nueva1' }), 'PUT',
      { password: 'nueva1', code_challenge: null, code_challenge_method: null }],
  ] as const)('%s carries the access token', async (_op, run, method, body) => {
    storeSession(sessionWith(3600));
    await run(makeClient(fetch));
    expect(fetch.calls).toEqual([
      { method, path: '/auth/v1/user', query: '', headers: authHeaders('access-1', body !== undefined), body },
    ]);
  });
});

describe('auth operation outcomes', () => {
  let fetch: FakeFetch;
  beforeEach(() => {
    vi.useFakeTimers({ now: NOW });
    fetch = new FakeFetch();
  });
  afterEach(() => {
    stopClients();
    localStorage.clear();
    vi.useRealTimers();
  });

  it('sign-in saves the session with expires_at from the clock and drops a code verifier', async () => {
    localStorage.setItem(`${STORAGE_KEY}-code-verifier`, '"old"');
    fetch.on('POST', '/auth/v1/token', { json: tokenAnswer('2') });
    const { data, error } = await makeClient(fetch).auth.signInWithPassword({ email: 'a@b.c', password: 'x' });
    expect(error).toBeNull();
    expect(data.user).toEqual(USER);
    expect(storedSession()).toMatchObject({ access_token: 'access-2', expires_at: nowSeconds + 3600, user: USER });
    expect(localStorage.getItem(`${STORAGE_KEY}-code-verifier`)).toBeNull();
  });

  it.each([
    ['signInWithPassword', (c: BackendClient) => c.auth.signInWithPassword('a@b.c', 'x')],
    ['exchangeCodeForSession', (c: BackendClient) => c.auth.exchangeCodeForSession('code-1')],
  ])('%s without a session in the answer fails', async (_op, run) => {
    fetch.on('POST', '/auth/v1/token', { json: USER });
    const { data, error } = await run(makeClient(fetch));
    expect(data).toEqual({ user: null, session: null });
    expect(error).toMatchObject({ message: 'Auth session or user missing', status: 500 });
    expect(storedSession()).toBeNull();
  });

  it('sign-up awaiting confirmation returns the user record alone and stores nothing', async () => {
    fetch.on('POST', '/auth/v1/signup', { json: { ...USER, confirmation_sent_at: 'now' } });
    const { data } = await makeClient(fetch).auth.signUp('ana@example.com', 'secreto');
    expect(data).toEqual({ user: { ...USER, confirmation_sent_at: 'now' }, session: null });
    expect(storedSession()).toBeNull();
  });

  it('sign-up that opens the account at once saves the session', async () => {
    fetch.on('POST', '/auth/v1/signup', { json: tokenAnswer('4') });
    const { data } = await makeClient(fetch).auth.signUp('ana@example.com', 'secreto');
    expect(data.session?.access_token).toBe('access-4');
    expect(storedSession()?.access_token).toBe('access-4');
  });

  it('failed sign-up deletes a code verifier and reports the weak password reasons', async () => {
    localStorage.setItem(`${STORAGE_KEY}-code-verifier`, '"v"');
    fetch.on('POST', '/auth/v1/signup', {
      status: 422,
      headers: { 'X-Supabase-Api-Version': '2024-01-01' },
      json: { code: 'weak_password', msg: 'Password is too weak', weak_password: { reasons: ['length'] } },
    });
    const { error } = await makeClient(fetch).auth.signUp('ana@example.com', '1');
    expect(error).toEqual({ name: 'AuthWeakPasswordError', message: 'Password is too weak', status: 422, code: 'weak_password', reasons: ['length'] });
    expect(localStorage.getItem(`${STORAGE_KEY}-code-verifier`)).toBeNull();
  });

  it('code exchange sends a stored verifier and deletes it even when refused', async () => {
    localStorage.setItem(`${STORAGE_KEY}-code-verifier`, '"verifier-1"');
    fetch.on('POST', '/auth/v1/token', { status: 400, json: { error_code: 'bad_code_verifier', msg: 'invalid' } });
    const { error } = await makeClient(fetch).auth.exchangeCodeForSession('code-1');
    expect(error).toMatchObject({ message: 'invalid', status: 400, code: 'bad_code_verifier' });
    expect(fetch.calls[0]?.body).toEqual({ auth_code: 'code-1', code_verifier: 'verifier-1' });
    expect(localStorage.getItem(`${STORAGE_KEY}-code-verifier`)).toBeNull();
  });

  it('verifyOtp saves the session the answer carries', async () => {
    fetch.on('POST', '/auth/v1/verify', { json: tokenAnswer('3') });
    const { data } = await makeClient(fetch).auth.verifyOtp({ token_hash: 'h', type: 'recovery' });
    expect(data.user).toEqual(USER);
    expect(storedSession()?.access_token).toBe('access-3');
  });

  it('getUser signed out: no request, "Auth session missing!"', async () => {
    const { data, error } = await makeClient(fetch).auth.getUser();
    expect(data).toEqual({ user: null });
    expect(error).toMatchObject({ message: 'Auth session missing!', status: 400 });
    expect(fetch.calls).toEqual([]);
  });

  it('getUser told the session does not exist deletes the three entries', async () => {
    storeSession(sessionWith(3600));
    localStorage.setItem(`${STORAGE_KEY}-code-verifier`, '"v"');
    localStorage.setItem(`${STORAGE_KEY}-user`, '{}');
    fetch.on('GET', '/auth/v1/user', {
      status: 403, headers: { 'X-Supabase-Api-Version': '2024-01-01' }, json: { code: 'session_not_found', msg: 'gone' },
    });
    const { data, error } = await makeClient(fetch).auth.getUser();
    expect(data.user).toBeNull();
    expect(error?.message).toBe('Auth session missing!');
    expect([STORAGE_KEY, `${STORAGE_KEY}-code-verifier`, `${STORAGE_KEY}-user`].map((k) => localStorage.getItem(k))).toEqual([null, null, null]);
  });

  it('updateUser puts the returned user into the stored session', async () => {
    storeSession(sessionWith(3600));
    const changed = { ...USER, updated_at: 'later' };
    fetch.on('PUT', '/auth/v1/user', { json: changed });
    const { data } = await makeClient(fetch).auth.updateUser({ password: 'nueva1' });
    expect(data.user).toEqual(changed);
    expect(storedSession()).toMatchObject({ access_token: 'access-1', user: changed });
  });

  it('updateUser signed out fails without a request', async () => {
    const { error } = await makeClient(fetch).auth.updateUser({ password: 'nueva1' });
    expect(error?.message).toBe('Auth session missing!');
    expect(fetch.calls).toEqual([]);
  });

  it('setSession with a live token stores exp and the fetched user', async () => {
    const token = jwt({ exp: nowSeconds + 600 });
    fetch.on('GET', '/auth/v1/user', { json: USER });
    const { data } = await makeClient(fetch).auth.setSession({ access_token: token, refresh_token: 'refresh-9' });
    const expected = { access_token: token, refresh_token: 'refresh-9', token_type: 'bearer', expires_at: nowSeconds + 600, expires_in: 600, user: USER };
    expect(data.session).toEqual(expected);
    expect(storedSession()).toEqual(expected);
  });

  it.each([
    ['an expired token', jwt({ exp: nowSeconds - 1 })],
    ['a token without exp', jwt({ sub: 'user-1' })],
    ['a token that is not a JWT', 'opaque'],
  ])('setSession with %s refreshes with the given refresh token', async (_case, token) => {
    fetch.on('POST', '/auth/v1/token', { json: tokenAnswer('5') });
    const { data } = await makeClient(fetch).auth.setSession({ access_token: token, refresh_token: 'refresh-9' });
    expect(fetch.calls.map((c) => [c.path, c.query, c.body])).toEqual([
      ['/auth/v1/token', '?grant_type=refresh_token', { refresh_token: 'refresh-9' }],
    ]);
    expect(data.session?.access_token).toBe('access-5');
  });

  it('setSession with an empty token fails without a request', async () => {
    const { error } = await makeClient(fetch).auth.setSession({ access_token: '', refresh_token: 'r' });
    expect(error?.message).toBe('Auth session missing!');
    expect(fetch.calls).toEqual([]);
  });

  it('a transport failure is status 0 with the failure message', async () => {
    fetch.on('POST', '/auth/v1/token', { networkError: 'Load failed' });
    const { error } = await makeClient(fetch).auth.signInWithPassword('a@b.c', 'x');
    expect(error).toEqual({ name: 'AuthRetryableFetchError', message: 'Load failed', status: 0 });
  });
});

describe('auth error rules', () => {
  const answer = (status: number, body: unknown, version?: string) => ({
    failed: false as const, status, statusText: 'Status text',
    headers: new Headers(version ? { 'X-Supabase-Api-Version': version } : {}),
    body: typeof body === 'string' ? body : JSON.stringify(body),
  });

  it.each([
    ['msg first', answer(400, { msg: 'm', message: 'x', error_description: 'd', error: 'e' }), { message: 'm' }],
    ['empty fields skipped', answer(400, { msg: '', message: '', error_description: 'd', error: 'e' }), { message: 'd' }],
    ['error last', answer(400, { error: 'invalid_grant' }), { message: 'invalid_grant' }],
    ['JSON text failing all', answer(400, { foo: 1 }), { message: '{"foo":1}' }],
    ['code from `code` on the dated API', answer(400, { msg: 'm', code: 'c', error_code: 'ec' }, '2024-01-01'), { code: 'c' }],
    ['`error_code` without a version', answer(400, { msg: 'm', code: 'c', error_code: 'ec' }), { code: 'ec' }],
    ['`error_code` before the date', answer(400, { msg: 'm', code: 'c', error_code: 'ec' }, '2023-12-31'), { code: 'ec' }],
    ['weak password without a code', answer(422, { msg: 'weak', weak_password: { reasons: ['characters'] } }),
      { name: 'AuthWeakPasswordError', reasons: ['characters'] }],
    ['empty reasons are not a weak password', answer(422, { msg: 'weak', weak_password: { reasons: [] } }), { name: 'AuthApiError' }],
    ['session_not_found', answer(404, { error_code: 'session_not_found', msg: 'x' }),
      { name: 'AuthSessionMissingError', message: 'Auth session missing!', status: 400 }],
    ['gateway errors are retryable', answer(503, 'upstream down'), { name: 'AuthRetryableFetchError', status: 503 }],
    ['a body that is not JSON', answer(500, '<html>'), { name: 'AuthUnknownError', message: '<html>', status: 500 }],
  ])('%s', (_case, input, expected) => {
    expect(authAnswerError(input)).toMatchObject(expected);
  });
});
