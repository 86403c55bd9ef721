import { describe, expect, it } from 'vitest';
import { fakeBackend } from '../auth/backend-fixture';
import { EMPTY_BUSINESS_FORM, type BusinessForm } from '../../src/registration/business-form';
import { businessSignUp, registerBusiness, resendConfirmation } from '../../src/registration/business-registration';
import { municipalitiesOf, PROVINCE_MUNICIPALITIES, provinceOptions } from '../../src/registration/province-municipalities';
import { WEBMAIL_BY_DOMAIN, webmailFor } from '../../src/registration/webmail';
import { tokenAnswer, USER } from '../backend/fakes';

describe('PROVINCE_MUNICIPALITIES', () => {
  const provinces = provinceOptions();

  it('holds 32 provinces and 155 municipalities, no name twice within a province', () => {
    const lists = Object.values(PROVINCE_MUNICIPALITIES);
    expect(lists).toHaveLength(32);
    expect(lists.flat()).toHaveLength(155);
    for (const list of lists) expect(new Set(list).size).toBe(list.length);
  });

  it('lists the provinces in code-point order, not a Spanish collation', () => {
    expect(provinces.slice(-3)).toEqual(['Santo Domingo', 'Sánchez Ramírez', 'Valverde']);
    const before = (a: string, b: string) => expect(provinces.indexOf(a)).toBeLessThan(provinces.indexOf(b));
    before('Monte Plata', 'Montecristi');
    before('El Seibo', 'Elías Piña');
    // The table is written in drop-down order.
    expect(Object.keys(PROVINCE_MUNICIPALITIES)).toEqual(provinces);
  });

  it('keeps each municipality list in its own order and offers none without a province', () => {
    expect(municipalitiesOf('Distrito Nacional')).toEqual(['Santo Domingo de Guzmán']);
    expect(municipalitiesOf('Duarte').slice(0, 2)).toEqual(['San Francisco de Macorís', 'Arenoso']);
    expect(municipalitiesOf('')).toEqual([]);
    expect(municipalitiesOf('toString')).toEqual([]);
  });
});

describe('webmailFor', () => {
  it.each([
    ['ana@gmail.com', 'https://mail.google.com/'],
    ['Ana.Perez@GMAIL.COM', 'https://mail.google.com/'],
    ['ana@googlemail.com', 'https://mail.google.com/'],
    ['ana@Hotmail.com', 'https://outlook.live.com/mail/'],
    ['ana@outlook.com', 'https://outlook.live.com/mail/'],
    ['ana@yahoo.com', 'https://mail.yahoo.com/'],
    ['ana@icloud.com', 'https://www.icloud.com/mail/'],
    ['ana@colmado.do', null],
    ['ana@gmail.com.do', null],
    ['ana@ gmail.com', null],
    ['sin-arroba', null],
    ['ana@constructor', null],
  ])('%s → %s', (email, inbox) => {
    expect(webmailFor(email)).toBe(inbox);
  });

  it('has six domains and four inboxes', () => {
    expect(Object.keys(WEBMAIL_BY_DOMAIN)).toHaveLength(6);
    expect(new Set(Object.values(WEBMAIL_BY_DOMAIN)).size).toBe(4);
  });
});

const FORM: BusinessForm = {
  business_name: 'Colmado Marino',
  full_name: 'Juan Pérez',
  email: ' Juan@Example.com',
  password: 'secreto',
  phone: '809-555-5555',
  province: 'Santiago',
  municipio: 'Tamboril',
};
const ORIGIN = 'mercavo://app';

describe('the business sign-up', () => {
  it('sends the details as metadata and leads the link to the callback, with nothing after it', () => {
    expect(businessSignUp(FORM, ORIGIN)).toEqual({
      email: ' Juan@Example.com',
      password: 'secreto',
      options: {
        emailRedirectTo: 'mercavo://app/auth/callback',
        data: {
          full_name: 'Juan Pérez',
          business_name: 'Colmado Marino',
          phone: '809-555-5555',
          province: 'Santiago',
          municipio: 'Tamboril',
          role: 'business',
        },
      },
    });
    expect(Object.values(EMPTY_BUSINESS_FORM)).toEqual(['', '', '', '', '', '', '']);
  });

  it('checks the e-mail exactly as typed, then signs up', async () => {
    const fetch = fakeBackend()
      .on('GET', '/rest/v1/businesses', { json: [] })
      .on('POST', '/auth/v1/signup', { json: USER });
    expect(await registerBusiness(FORM, ORIGIN)).toEqual({ kind: 'confirm' });
    const [check] = fetch.callsTo('GET', '/rest/v1/businesses');
    expect([...new URLSearchParams(check?.query)]).toEqual([['select', 'id,name'], ['email', 'eq. Juan@Example.com']]);
    expect(fetch.callsTo('POST', '/auth/v1/signup')[0]?.query).toBe('?redirect_to=mercavo%3A%2F%2Fapp%2Fauth%2Fcallback');
  });

  it.each([
    ['a business with that e-mail', { json: [{ id: 'b1', name: 'Otro' }] }, 'duplicate', 0],
    ['several businesses with that e-mail', { json: [{ id: 'b1', name: 'Uno' }, { id: 'b2', name: 'Dos' }] }, 'duplicate', 0],
    ['a failed check (ignored)', { status: 500, json: { code: 'XX000', message: 'boom', details: null, hint: null } }, 'confirm', 1],
    ['an unreachable backend for the check (ignored)', { networkError: 'Failed to fetch' }, 'confirm', 1],
  ] as const)('%s → %s', async (_case, reply, kind, signUps) => {
    const fetch = fakeBackend().on('GET', '/rest/v1/businesses', reply).on('POST', '/auth/v1/signup', { json: USER });
    expect((await registerBusiness(FORM, ORIGIN)).kind).toBe(kind);
    expect(fetch.callsTo('POST', '/auth/v1/signup')).toHaveLength(signUps);
  });

  it.each([
    ['a session', { json: tokenAnswer('1') }, { kind: 'signed-in' }],
    ['no user', { json: {} }, { kind: 'confirm' }],
    ['the service’s refusal', { status: 422, json: { code: 'weak_password', message: 'Password should be at least 6 characters.' } },
      { kind: 'refused', message: 'Password should be at least 6 characters.' }],
  ] as const)('a sign-up answered with %s', async (_case, reply, outcome) => {
    fakeBackend().on('GET', '/rest/v1/businesses', { json: [] }).on('POST', '/auth/v1/signup', reply);
    expect(await registerBusiness(FORM, ORIGIN)).toEqual(outcome);
  });

  it('asks for the confirmation mail again with the same callback', async () => {
    const fetch = fakeBackend().on('POST', '/auth/v1/resend', { json: {} });
    expect(await resendConfirmation(' Juan@Example.com', ORIGIN)).toEqual({ error: null });
    expect(fetch.calls[0]?.body).toEqual({ email: ' Juan@Example.com', type: 'signup', gotrue_meta_security: {} });
    expect(fetch.calls[0]?.query).toBe('?redirect_to=mercavo%3A%2F%2Fapp%2Fauth%2Fcallback');

    fakeBackend().on('POST', '/auth/v1/resend', {
      status: 429,
      json: { code: 'over_email_send_rate_limit', message: 'For security purposes, you can only request this after 42 seconds.' },
    });
    expect(await resendConfirmation('juan@example.com', ORIGIN)).toEqual({
      error: 'For security purposes, you can only request this after 42 seconds.',
    });
  });
});
