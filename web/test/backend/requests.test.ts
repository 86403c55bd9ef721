// Every database and storage request the screens issue, checked on the wire: method, path, the
// query exactly as encoded, every header and the body.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { BackendClient } from '../../src/backend/client';
import { CLIENT_INFO, FakeFetch, KEY, makeClient, restHeaders, sessionWith, stopClients, storeSession } from './fakes';

const TOKEN = 'access-1';
const UID = 'user-1';
const OBJECT = 'application/vnd.pgrst.object+json';

type Row = {
  purpose: string;
  issue: (c: BackendClient) => PromiseLike<unknown>;
  method: string;
  path: string;
  query: string;
  body?: unknown;
  extra?: Record<string, string>;
};

const business = { name: 'Colmado Ana', phone: '8095551234', onboarding_step: 2 };

const rows: Row[] = [
  {
    purpose: 'business profiles at sign-in',
    issue: (c) => c.from('app_users').select('id, name, role, businesses(name, logo_url)').eq('auth_uid', UID).eq('is_active', true),
    method: 'GET', path: '/rest/v1/app_users',
    query: '?select=id%2Cname%2Crole%2Cbusinesses%28name%2Clogo_url%29&auth_uid=eq.user-1&is_active=eq.true',
  },
  {
    purpose: 'supplier profiles at sign-in',
    issue: (c) => c.from('supplier_users').select('id, name, role, suppliers(name, logo_url)').eq('auth_uid', UID).eq('is_active', true),
    method: 'GET', path: '/rest/v1/supplier_users',
    query: '?select=id%2Cname%2Crole%2Csuppliers%28name%2Clogo_url%29&auth_uid=eq.user-1&is_active=eq.true',
  },
  {
    purpose: 'businesses the user may enter',
    issue: (c) => c.rpc('get_user_businesses'),
    method: 'POST', path: '/rest/v1/rpc/get_user_businesses', query: '', body: {},
  },
  {
    purpose: 'business profiles (fallback)',
    issue: (c) =>
      c.from('app_users').select('id, name, role, business_id, businesses(name, logo_url)').eq('auth_uid', UID).eq('is_active', true),
    method: 'GET', path: '/rest/v1/app_users',
    query: '?select=id%2Cname%2Crole%2Cbusiness_id%2Cbusinesses%28name%2Clogo_url%29&auth_uid=eq.user-1&is_active=eq.true',
  },
  {
    purpose: 'supplier profiles',
    issue: (c) =>
      c.from('supplier_users').select('id, name, role, supplier_id, suppliers(name, logo_url)').eq('auth_uid', UID).eq('is_active', true),
    method: 'GET', path: '/rest/v1/supplier_users',
    query: '?select=id%2Cname%2Crole%2Csupplier_id%2Csuppliers%28name%2Clogo_url%29&auth_uid=eq.user-1&is_active=eq.true',
  },
  {
    purpose: "create the owner's staff profile",
    issue: (c) =>
      c.from('app_users')
        .insert({ auth_uid: UID, business_id: 'b-1', role: 'owner', name: 'Dueno', email: 'ana@example.com', is_active: true })
        .select('id').single(),
    method: 'POST', path: '/rest/v1/app_users', query: '?select=id',
    body: { auth_uid: UID, business_id: 'b-1', role: 'owner', name: 'Dueno', email: 'ana@example.com', is_active: true },
    extra: { prefer: 'return=representation', accept: OBJECT },
  },
  {
    purpose: "has the user's business finished onboarding",
    issue: (c) => c.from('businesses').select('onboarding_completed').eq('owner_id', UID).maybeSingle(),
    method: 'GET', path: '/rest/v1/businesses', query: '?select=onboarding_completed&owner_id=eq.user-1',
    extra: { accept: 'application/json' },
  },
  {
    purpose: 'is the e-mail taken by a business (typed text encoded)',
    issue: (c) => c.from('businesses').select('id, name').eq('email', 'ana+shop@example.com&x=1').maybeSingle(),
    method: 'GET', path: '/rest/v1/businesses', query: '?select=id%2Cname&email=eq.ana%2Bshop%40example.com%26x%3D1',
    extra: { accept: 'application/json' },
  },
  {
    purpose: 'create the supplier company',
    issue: (c) =>
      c.from('suppliers')
        .insert({ owner_id: UID, name: 'Dist. Ana', business_type: 'distribuidor', province: 'Santiago', phone: '809', email: 'd@example.com', status: 'active', is_operating: false })
        .select('id').single(),
    method: 'POST', path: '/rest/v1/suppliers', query: '?select=id',
    body: { owner_id: UID, name: 'Dist. Ana', business_type: 'distribuidor', province: 'Santiago', phone: '809', email: 'd@example.com', status: 'active', is_operating: false },
    extra: { prefer: 'return=representation', accept: OBJECT },
  },
  {
    purpose: 'create the supplier owner profile',
    issue: (c) =>
      c.from('supplier_users')
        .insert({ auth_uid: UID, supplier_id: 's-1', name: 'Ana', email: 'ana@example.com', role: 'owner', is_active: true })
        .select('id').single(),
    method: 'POST', path: '/rest/v1/supplier_users', query: '?select=id',
    body: { auth_uid: UID, supplier_id: 's-1', name: 'Ana', email: 'ana@example.com', role: 'owner', is_active: true },
    extra: { prefer: 'return=representation', accept: OBJECT },
  },
  {
    purpose: 'undo the company when the profile failed',
    issue: (c) => c.from('suppliers').delete().eq('id', 's-1'),
    method: 'DELETE', path: '/rest/v1/suppliers', query: '?id=eq.s-1',
  },
  {
    purpose: "load the user's business",
    issue: (c) => c.from('businesses').select('*').eq('owner_id', UID).maybeSingle(),
    method: 'GET', path: '/rest/v1/businesses', query: '?select=*&owner_id=eq.user-1', extra: { accept: 'application/json' },
  },
  {
    purpose: 'load its documents',
    issue: (c) => c.from('verification_documents').select('*').eq('business_id', 'b-1'),
    method: 'GET', path: '/rest/v1/verification_documents', query: '?select=*&business_id=eq.b-1',
  },
  {
    purpose: 'load the staff profile',
    issue: (c) => c.from('app_users').select('name, phone, province, municipio').eq('auth_uid', UID).maybeSingle(),
    method: 'GET', path: '/rest/v1/app_users', query: '?select=name%2Cphone%2Cprovince%2Cmunicipio&auth_uid=eq.user-1',
    extra: { accept: 'application/json' },
  },
  {
    purpose: 'save progress of a known business',
    issue: (c) => c.from('businesses').update(business).eq('id', 'b-1'),
    method: 'PATCH', path: '/rest/v1/businesses', query: '?id=eq.b-1', body: business,
  },
  {
    purpose: 'save progress, first time (array insert names its columns)',
    issue: (c) => c.from('businesses').insert([{ ...business, owner_id: UID }]).select().single(),
    method: 'POST', path: '/rest/v1/businesses',
    query: '?columns=%22name%22%2C%22phone%22%2C%22onboarding_step%22%2C%22owner_id%22&select=*',
    body: [{ ...business, owner_id: UID }],
    extra: { prefer: 'return=representation', accept: OBJECT },
  },
  {
    purpose: 'link the staff profile to the new business',
    issue: (c) => c.from('app_users').update({ business_id: 'b-1' }).eq('auth_uid', UID),
    method: 'PATCH', path: '/rest/v1/app_users', query: '?auth_uid=eq.user-1', body: { business_id: 'b-1' },
  },
  {
    purpose: 'find the row of one document kind',
    issue: (c) => c.from('verification_documents').select('id').eq('business_id', 'b-1').eq('document_type', 'rnc').maybeSingle(),
    method: 'GET', path: '/rest/v1/verification_documents', query: '?select=id&business_id=eq.b-1&document_type=eq.rnc',
    extra: { accept: 'application/json' },
  },
  {
    purpose: 'replace a document',
    issue: (c) => c.from('verification_documents').update({ file_path: 'p', file_url: 'u', status: 'pending' }).eq('id', 'd-1'),
    method: 'PATCH', path: '/rest/v1/verification_documents', query: '?id=eq.d-1',
    body: { file_path: 'p', file_url: 'u', status: 'pending' },
  },
  {
    purpose: 'add a document',
    issue: (c) =>
      c.from('verification_documents').insert({ business_id: 'b-1', user_id: UID, document_type: 'rnc', file_path: 'p', file_url: 'u', status: 'pending' }),
    method: 'POST', path: '/rest/v1/verification_documents', query: '',
    body: { business_id: 'b-1', user_id: UID, document_type: 'rnc', file_path: 'p', file_url: 'u', status: 'pending' },
  },
  {
    purpose: 'finish onboarding',
    issue: (c) =>
      c.from('businesses')
        .update({ onboarding_completed: true, onboarding_step: 6, updated_at: '2025-01-01T00:00:00.000Z' })
        .eq('id', 'b-1').select(),
    method: 'PATCH', path: '/rest/v1/businesses', query: '?id=eq.b-1&select=*',
    body: { onboarding_completed: true, onboarding_step: 6, updated_at: '2025-01-01T00:00:00.000Z' },
    extra: { prefer: 'return=representation' },
  },
];

describe('requests of the screens', () => {
  let fetch: FakeFetch;

  beforeEach(() => {
    storeSession(sessionWith(3600));
    fetch = new FakeFetch();
  });
  afterEach(() => {
    stopClients();
    localStorage.clear();
  });

  it.each(rows)('$purpose', async (row) => {
    fetch.on(row.method, row.path, { status: 200, json: [] });
    await row.issue(makeClient(fetch));
    expect(fetch.calls).toHaveLength(1);
    const [call] = fetch.calls;
    expect(call).toEqual({
      method: row.method,
      path: row.path,
      query: row.query,
      headers: { ...restHeaders(row.method, TOKEN), ...row.extra },
      body: row.body,
    });
  });

  it('upload of a verification file: multipart, no replacing, normalised path', async () => {
    fetch.on('POST', '/storage/v1/object/documents/b-1/rnc/1700000000000.pdf', {
      json: { Id: 'obj-1', Key: 'documents/b-1/rnc/1700000000000.pdf' },
    });
    const file = new File(['%PDF'], 'rnc.pdf', { type: 'application/pdf' });
    const result = await makeClient(fetch).storage.from('documents').upload('/b-1//rnc/1700000000000.pdf/', file);
    expect(fetch.calls).toHaveLength(1);
    const [call] = fetch.calls;
    expect(call?.headers).toEqual({ apikey: KEY, authorization: `Bearer ${TOKEN}`, 'x-client-info': CLIENT_INFO, 'x-upsert': 'false' });
    const entries = call?.body as Array<[string, FormDataEntryValue]>;
    expect(entries.map(([name]) => name)).toEqual(['cacheControl', '']);
    expect(entries[0]?.[1]).toBe('3600');
    expect(entries[1]?.[1]).toBeInstanceOf(Blob);
    expect(result).toEqual({
      data: { path: 'b-1/rnc/1700000000000.pdf', id: 'obj-1', fullPath: 'documents/b-1/rnc/1700000000000.pdf' },
      error: null,
    });
  });

  it('public address of the file: no request', () => {
    const { data } = makeClient(fetch).storage.from('documents').getPublicUrl('b-1/rnc/1700000000000.pdf');
    expect(data.publicUrl).toBe('https://abcdefghijklmnop.supabase.co/storage/v1/object/public/documents/b-1/rnc/1700000000000.pdf');
    expect(fetch.calls).toEqual([]);
  });

  it('remove a just-uploaded file', async () => {
    fetch.on('DELETE', '/storage/v1/object/documents', { json: [{ name: 'b-1/rnc/1.pdf' }] });
    const result = await makeClient(fetch).storage.from('documents').remove(['b-1/rnc/1.pdf']);
    expect(result.error).toBeNull();
    expect(fetch.calls).toEqual([
      {
        method: 'DELETE',
        path: '/storage/v1/object/documents',
        query: '',
        headers: { apikey: KEY, authorization: `Bearer ${TOKEN}`, 'x-client-info': CLIENT_INFO, 'content-type': 'application/json' },
        body: { prefixes: ['b-1/rnc/1.pdf'] },
      },
    ]);
  });
});
