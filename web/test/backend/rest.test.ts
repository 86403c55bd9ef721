import { afterEach, describe, expect, it } from 'vitest';
import { sendWithCredentials } from '../../src/backend/credentials';
import { cleanColumns, insertColumns } from '../../src/backend/rest-builders';
import { FakeFetch, FakeLocks, KEY, makeClient, restHeaders, sessionWith, stopClients, storeSession } from './fakes';
import type { Reply } from './fakes';

afterEach(() => {
  stopClients();
  localStorage.clear();
});

const PATH = '/rest/v1/businesses';

async function readWith(reply: Reply, shape: 'many' | 'maybe' | 'single' = 'many') {
  const fetch = new FakeFetch().on('GET', PATH, reply);
  const query = makeClient(fetch).from('businesses').select('id').eq('owner_id', 'user-1');
  if (shape === 'maybe') return query.maybeSingle();
  if (shape === 'single') return query.single();
  return query;
}

describe('database answers', () => {
  it('maybeSingle over two rows is PGRST116 with status 406', async () => {
    const result = await readWith({ json: [{ id: 'a' }, { id: 'b' }] }, 'maybe');
    expect(result).toEqual({
      data: null,
      error: {
        code: 'PGRST116',
        message: 'JSON object requested, multiple (or no) rows returned',
        details: 'Results contain 2 rows, application/vnd.pgrst.object+json requires 1 row',
        hint: null,
      },
      status: 406,
      statusText: 'Not Acceptable',
      count: null,
    });
  });

  it.each([
    ['no row', [], null],
    ['one row', [{ id: 'a' }], { id: 'a' }],
  ])('maybeSingle with %s', async (_case, rows, expected) => {
    const result = await readWith({ json: rows }, 'maybe');
    expect(result).toMatchObject({ data: expected, error: null, status: 200 });
  });

  it.each([
    ['404 with an empty body is success 204', { status: 404, text: '' }, 'many', { data: null, error: null, status: 204 }],
    ['404 with an array is an empty list', { status: 404, json: [] }, 'many', { data: [], error: null, status: 200 }],
    ['"0 rows" under maybeSingle is null', { status: 406, json: { code: 'PGRST116', message: 'm', details: 'The result contains 0 rows', hint: null } },
      'maybe', { data: null, error: null, status: 200 }],
    ['"0 rows" under single stays an error', { status: 406, json: { code: 'PGRST116', message: 'm', details: 'The result contains 0 rows', hint: null } },
      'single', { data: null, error: { code: 'PGRST116' }, status: 406 }],
    ['a JSON error body is the error', { status: 400, json: { code: '42703', message: 'column x does not exist', details: null, hint: 'Perhaps y' } },
      'many', { data: null, error: { code: '42703', message: 'column x does not exist', details: null, hint: 'Perhaps y' }, status: 400 }],
    ['a body that is not JSON is the message', { status: 502, text: 'Bad gateway' }, 'many',
      { data: null, error: { message: 'Bad gateway' }, status: 502 }],
    ['a transport failure', { networkError: 'Load failed' }, 'many',
      { data: null, error: { message: 'TypeError: Load failed', code: '', details: '', hint: '' }, status: 0 }],
  ] as const)('%s', async (_case, reply, shape, expected) => {
    expect(await readWith(reply, shape)).toMatchObject(expected);
  });

  it('single sends the object Accept and returns the one row', async () => {
    const fetch = new FakeFetch().on('GET', PATH, { json: { id: 'a' } });
    const result = await makeClient(fetch).from('businesses').select('id').single();
    expect(fetch.calls[0]?.headers.accept).toBe('application/vnd.pgrst.object+json');
    expect(result.data).toEqual({ id: 'a' });
  });
});

describe('database credentials', () => {
  it('signed out: the public key in both apikey and Authorization, one session read per request', async () => {
    const fetch = new FakeFetch().on('GET', PATH, { json: [] });
    const locks = new FakeLocks();
    const client = makeClient(fetch, locks);
    await client.auth.ready;
    const before = locks.requests.length;
    await client.from('businesses').select('id');
    expect(fetch.calls[0]?.headers).toEqual(restHeaders('GET', KEY));
    expect(locks.requests.length - before).toBe(1);
  });

  it('signed in: the access token', async () => {
    storeSession(sessionWith(3600));
    const fetch = new FakeFetch().on('GET', PATH, { json: [] });
    await makeClient(fetch).from('businesses').select('id');
    expect(fetch.calls[0]?.headers.authorization).toBe('Bearer access-1');
  });

  it("a caller's own Authorization is kept; apikey is added", async () => {
    const fetch = new FakeFetch().on('GET', PATH, { json: [] });
    const deps = { key: KEY, fetchFn: fetch.fn, accessToken: async () => 'session-token' };
    await sendWithCredentials(deps, `https://x.test${PATH}`, 'GET', new Headers({ Authorization: 'Bearer mine' }));
    expect(fetch.calls[0]?.headers).toMatchObject({ authorization: 'Bearer mine', apikey: KEY });
  });
});

describe('request building', () => {
  it.each([
    ['id, name, role, business_id, businesses(name, logo_url)', 'id,name,role,business_id,businesses(name,logo_url)'],
    ['\tid,\n  name ', 'id,name'],
    ['id, "full name", x', 'id,"full name",x'],
  ])('select list %j is sent as %j', (input, expected) => {
    expect(cleanColumns(input)).toBe(expected);
  });

  it('filters are sent in call order, `is` with its word', async () => {
    const fetch = new FakeFetch().on('PATCH', '/rest/v1/app_users', { status: 204, text: '' });
    await makeClient(fetch).from('app_users').update({ business_id: 'b-1' }).eq('auth_uid', 'u-1').is('business_id', null);
    expect(fetch.calls[0]?.query).toBe('?auth_uid=eq.u-1&business_id=is.null');
  });

  it('array insert names every key used by any row, once', () => {
    expect(insertColumns([{ a: 1, b: 2 }, { b: 3, c: 4 }])).toBe('"a","b","c"');
  });
});
