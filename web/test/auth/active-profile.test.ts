import { beforeEach, describe, expect, it } from 'vitest';
import { fakeBackend, recordCookies } from './backend-fixture';
import {
  clearActiveProfileContextClient,
  setActiveProfileClient,
  setActiveSupplierProfileClient,
} from '../../src/auth/active-profile';
import { sessionWith, storeSession, USER } from '../backend/fakes';

const KEEP = '; Path=/; Max-Age=2592000; SameSite=Lax';
const EXPIRE = '; Path=/; Max-Age=0; SameSite=Lax';

const recorded = () => ({
  profile: localStorage.getItem('active_profile_id'),
  supplier: localStorage.getItem('active_supplier_id'),
});

let cookies: string[];
beforeEach(() => {
  fakeBackend();
  cookies = recordCookies();
});

describe('recording a choice keeps exactly one kind', () => {
  it('a business profile after a supplier one', async () => {
    await setActiveSupplierProfileClient('sup/1');
    cookies.length = 0;
    expect(await setActiveProfileClient('biz 1')).toEqual({ success: true });
    expect(recorded()).toEqual({ profile: 'biz 1', supplier: null });
    expect(cookies).toEqual([`active_profile_id=biz%201${KEEP}`, `active_supplier_id=${EXPIRE}`]);
  });

  it('a supplier profile after a business one', async () => {
    await setActiveProfileClient('biz-1');
    cookies.length = 0;
    expect(await setActiveSupplierProfileClient('sup/1')).toEqual({ success: true });
    expect(recorded()).toEqual({ profile: null, supplier: 'sup/1' });
    expect(cookies).toEqual([`active_supplier_id=sup%2F1${KEEP}`, `active_profile_id=${EXPIRE}`]);
  });

  it('clearing forgets both kinds', async () => {
    await setActiveProfileClient('biz-1');
    cookies.length = 0;
    clearActiveProfileContextClient();
    expect(recorded()).toEqual({ profile: null, supplier: null });
    expect(cookies).toEqual([`active_profile_id=${EXPIRE}`, `active_supplier_id=${EXPIRE}`]);
  });
});

describe('activating a business owned without a profile', () => {
  it.each([
    ['the metadata name', { name: 'Diana Dueña' }, 'Diana Dueña'],
    ['"Dueno" when the metadata has no name', { full_name: 'Diana' }, 'Dueno'],
    ['"Dueno" when the name is empty', { name: '' }, 'Dueno'],
  ])('creates the owner profile with %s and records the new id', async (_case, metadata, name) => {
    const fetch = fakeBackend()
      .on('GET', '/auth/v1/user', { json: { ...USER, user_metadata: metadata } })
      .on('POST', '/rest/v1/app_users', { status: 201, json: { id: 'new-profile' } });
    storeSession(sessionWith(3600));
    await setActiveSupplierProfileClient('sup-1');

    expect(await setActiveProfileClient('CREATE_OWNER_biz-7')).toEqual({ success: true });

    const [insert] = fetch.callsTo('POST', '/rest/v1/app_users');
    expect(insert?.query).toBe('?select=id');
    expect(insert?.headers).toMatchObject({
      prefer: 'return=representation',
      accept: 'application/vnd.pgrst.object+json',
      authorization: 'Bearer access-1',
    });
    expect(insert?.body).toEqual({
      auth_uid: USER.id,
      business_id: 'biz-7',
      role: 'owner',
      name,
      email: USER.email,
      is_active: true,
    });
    expect(recorded()).toEqual({ profile: 'new-profile', supplier: null });
  });

  it.each([
    ['the backend refuses the row', { status: 403, json: { code: '42501', message: 'denied', details: null, hint: null } }],
    ['no row comes back', { status: 406, json: { code: 'PGRST116', message: 'm', details: 'The result contains 0 rows', hint: null } }],
  ])('fails and keeps the earlier choice when %s', async (_case, reply) => {
    fakeBackend().on('GET', '/auth/v1/user', { json: USER }).on('POST', '/rest/v1/app_users', reply);
    storeSession(sessionWith(3600));
    await setActiveSupplierProfileClient('sup-1');
    cookies.length = 0;

    expect(await setActiveProfileClient('CREATE_OWNER_biz-7')).toEqual({ success: false });
    expect(recorded()).toEqual({ profile: null, supplier: 'sup-1' });
    expect(cookies).toEqual([]);
  });

  it('fails without a request when nobody is signed in', async () => {
    const fetch = fakeBackend();
    expect(await setActiveProfileClient('CREATE_OWNER_biz-7')).toEqual({ success: false });
    expect(fetch.calls).toEqual([]);
    expect(recorded()).toEqual({ profile: null, supplier: null });
  });
});
