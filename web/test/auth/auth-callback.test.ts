// The e-mail link callback's one pass, on a real client over the recording fake backend: what is
// sent for each kind of link, and where each outcome leads.
import { describe, expect, it } from 'vitest';
import { fakeBackend } from './backend-fixture';
import { completeCallback, otpTypeFor } from '../../src/auth/auth-callback';
import type { Reply } from '../backend/fakes';
import { tokenAnswer, USER } from '../backend/fakes';

const REFUSED_LINK: Reply = { status: 403, json: { code: 'otp_expired', msg: 'Email link is invalid or has expired' } };
const REFUSED_CODE: Reply = { status: 400, json: { code: 'flow_state_not_found', msg: 'invalid flow state' } };
const NO_BUSINESS: Reply = { json: [] };
const COMPLETED: Reply = { json: [{ onboarding_completed: true }] };

interface Case {
  name: string;
  search: string;
  verify?: Reply;
  exchange?: Reply;
  user?: Reply;
  businesses?: Reply;
  target: string;
  /** The requests made, in order ("verify:email" names the type verify was sent). */
  requests: string[];
}

const CASES: Case[] = [
  { name: 'no parameters', search: '', target: '/login', requests: [] },
  { name: 'token_hash without type', search: '?token_hash=h1', target: '/login', requests: [] },
  { name: 'type without token_hash', search: '?type=signup', target: '/login', requests: [] },
  {
    name: 'a sign-up link is verified as "email"; no business yet',
    search: '?token_hash=h1&type=signup',
    businesses: NO_BUSINESS,
    target: '/onboarding',
    requests: ['verify:email', 'user', 'businesses'],
  },
  {
    name: 'a recovery link stays "recovery" and follows the same rule',
    search: '?token_hash=h1&type=recovery',
    businesses: COMPLETED,
    target: '/dashboard',
    requests: ['verify:recovery', 'user', 'businesses'],
  },
  {
    name: 'a refused code',
    search: '?code=c1',
    exchange: REFUSED_CODE,
    target: '/login?error=auth_failed',
    requests: ['exchange'],
  },
  {
    name: 'a refused code stops before a token that came with it',
    search: '?code=c1&token_hash=h1&type=signup',
    exchange: REFUSED_CODE,
    target: '/login?error=auth_failed',
    requests: ['exchange'],
  },
  {
    name: 'code first, then the token',
    search: '?token_hash=h1&type=signup&code=c1',
    businesses: NO_BUSINESS,
    target: '/onboarding',
    requests: ['exchange', 'verify:email', 'user', 'businesses'],
  },
  {
    name: 'a stale or spent token',
    search: '?token_hash=h1&type=signup',
    verify: REFUSED_LINK,
    target: '/login?error=verification_failed',
    requests: ['verify:email'],
  },
  {
    name: 'no user after verification',
    search: '?token_hash=h1&type=signup',
    user: { status: 403, json: { code: 'bad_jwt', msg: 'invalid JWT' } },
    target: '/login',
    requests: ['verify:email', 'user'],
  },
  {
    name: 'onboarding finished',
    search: '?token_hash=h1&type=signup',
    businesses: COMPLETED,
    target: '/dashboard',
    requests: ['verify:email', 'user', 'businesses'],
  },
  {
    name: 'onboarding not finished',
    search: '?token_hash=h1&type=signup',
    businesses: { json: [{ onboarding_completed: false }] },
    target: '/onboarding',
    requests: ['verify:email', 'user', 'businesses'],
  },
  {
    name: 'two businesses: the zero-or-one read fails',
    search: '?token_hash=h1&type=signup',
    businesses: { json: [{ onboarding_completed: true }, { onboarding_completed: true }] },
    target: '/onboarding',
    requests: ['verify:email', 'user', 'businesses'],
  },
  {
    name: 'a failed business read',
    search: '?token_hash=h1&type=signup',
    businesses: { status: 500, json: { message: 'boom', code: 'XX000', details: null, hint: null } },
    target: '/onboarding',
    requests: ['verify:email', 'user', 'businesses'],
  },
  {
    name: '"next" has no effect',
    search: '?token_hash=h1&type=signup&next=%2Fpos',
    businesses: COMPLETED,
    target: '/dashboard',
    requests: ['verify:email', 'user', 'businesses'],
  },
];

function backendFor(c: Case) {
  return fakeBackend()
    .on('POST', '/auth/v1/verify', c.verify ?? { json: tokenAnswer('v') })
    .on('POST', '/auth/v1/token', c.exchange ?? { json: tokenAnswer('c') })
    .on('GET', '/auth/v1/user', c.user ?? { json: USER })
    .on('GET', '/rest/v1/businesses', c.businesses ?? NO_BUSINESS);
}

/** The requests as the table names them. */
function named(calls: { method: string; path: string; body: unknown }[]): string[] {
  return calls.map(({ path, body }) => {
    if (path === '/auth/v1/verify') return `verify:${(body as { type: string }).type}`;
    if (path === '/auth/v1/token') return 'exchange';
    if (path === '/auth/v1/user') return 'user';
    return path.replace('/rest/v1/', '');
  });
}

describe('callback', () => {
  it.each(CASES.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const fetch = backendFor(c);
    expect(await completeCallback(c.search)).toBe(c.target);
    expect(named(fetch.calls)).toEqual(c.requests);
  });

  it('sends the link token and reads the own business by owner', async () => {
    const fetch = backendFor({ name: '', search: '', target: '', requests: [] });
    await completeCallback('?token_hash=pkce_abc&type=signup');
    expect(fetch.callsTo('POST', '/auth/v1/verify')[0]?.body).toMatchObject({ token_hash: 'pkce_abc', type: 'email' });
    const read = fetch.callsTo('GET', '/rest/v1/businesses')[0];
    expect(decodeURIComponent(read?.query ?? '')).toBe(`?select=onboarding_completed&owner_id=eq.${USER.id}`);
  });

  it('a code is exchanged with the empty verifier this client holds', async () => {
    const fetch = backendFor({ name: '', search: '', target: '', requests: [] });
    await completeCallback('?code=c1');
    const exchange = fetch.callsTo('POST', '/auth/v1/token')[0];
    expect(exchange?.query).toBe('?grant_type=pkce');
    expect(exchange?.body).toEqual({ auth_code: 'c1', code_verifier: '' });
  });

  it('decides nothing for a screen that was left, and stops asking', async () => {
    const fetch = backendFor({ name: '', search: '', target: '', requests: [] });
    let shown = true;
    fetch.on('POST', '/auth/v1/verify', async () => {
      shown = false;
      return { json: tokenAnswer('v') };
    });
    expect(await completeCallback('?token_hash=h1&type=signup', () => shown)).toBeNull();
    expect(named(fetch.calls)).toEqual(['verify:email']);
  });
});

describe('otpTypeFor', () => {
  it.each([
    ['signup', 'email'],
    ['recovery', 'recovery'],
    ['invite', 'invite'],
    ['email', 'email'],
    ['made-up', 'made-up'],
  ])('%s → %s', (type, sent) => {
    expect(otpTypeFor(type)).toBe(sent);
  });
});
