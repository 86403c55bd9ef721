import { describe, expect, it } from 'vitest';
import { fakeBackend } from '../auth/backend-fixture';
import { PROVINCE_MUNICIPALITIES } from '../../src/registration/province-municipalities';
import { ownerProfileName, registerSupplier } from '../../src/registration/supplier-registration';
import { SUPPLIER_PROVINCES } from '../../src/registration/supplier-provinces';
import { isSupplierEmail, supplierErrors, type SupplierValues } from '../../src/registration/supplier-schema';
import { SUPPLIER_BUSINESS_TYPES } from '../../src/registration/supplier-types';
import { sessionWith, storeSession } from '../backend/fakes';

describe('the supplier e-mail rule', () => {
  it.each([
    ['ventas@almacen.do', true],
    ["o'neil+pedidos_1-a@mail.almacen.com.do", true],
    ['a@b.co', true],
    ['ventas@almacen-el-gallo.com', true],
    ['.ventas@almacen.do', false],
    ['ventas.@almacen.do', false],
    ["ventas'@almacen.do", false],
    ['ven..tas@almacen.do', false],
    ['ventas@almacen..do', false],
    ['ventas@almacen', false],
    ['ventas@almacen.d', false],
    ['ventas@almacen.d0', false],
    ['ventas@-almacen.do', false],
    ['ventas@almacen.do.', false],
    ['ven tas@almacen.do', false],
    ['ventas@@almacen.do', false],
    ['@almacen.do', false],
    ['', false],
  ])('%s → %s', (email, valid) => {
    expect(isSupplierEmail(email)).toBe(valid);
  });
});

describe('supplierRegistrationSchema', () => {
  const good: SupplierValues = { name: 'Al', business_type: 'otro', province: 'Azua', phone: '1234567', email: 'a@b.co' };

  it('gives every field its message at once, untouched drop-downs included', () => {
    expect(supplierErrors({ name: '', business_type: '', province: '', phone: '', email: '' })).toEqual({
      name: 'Nombre requerido',
      business_type: 'Tipo requerido',
      province: 'Provincia requerida',
      phone: 'Teléfono requerido',
      email: 'Email inválido',
    });
  });

  it.each([
    ['a name of two spaces passes: nothing is trimmed', { name: '  ' }, {}],
    ['a one-letter name fails', { name: 'A' }, { name: 'Nombre requerido' }],
    ['six telephone characters fail', { phone: '809-55' }, { phone: 'Teléfono requerido' }],
    ['seven arbitrary ones pass', { phone: 'abc defg' }, {}],
    ['an e-mail without a dotted domain fails', { email: 'ventas@almacen' }, { email: 'Email inválido' }],
  ])('%s', (_case, change, errors) => {
    expect(supplierErrors({ ...good, ...change })).toEqual(errors);
  });
});

describe('the supplier lists', () => {
  it('offers six types in their order', () => {
    expect(SUPPLIER_BUSINESS_TYPES.map((t) => t.value)).toEqual([
      'almacen_mayorista', 'distribuidor', 'fabricante', 'importador', 'servicios', 'otro',
    ]);
    expect(SUPPLIER_BUSINESS_TYPES[0]?.label).toBe('Almacén / Mayorista');
  });

  it('offers 31 provinces in a fixed order: every province of business registration but "San José de Ocoa"', () => {
    expect(SUPPLIER_PROVINCES).toHaveLength(31);
    expect(SUPPLIER_PROVINCES.slice(0, 3)).toEqual(['Distrito Nacional', 'Santo Domingo', 'Santiago']);
    expect(SUPPLIER_PROVINCES.at(-1)).toBe('Hermanas Mirabal');
    const business = Object.keys(PROVINCE_MUNICIPALITIES).filter((name) => name !== 'San José de Ocoa');
    expect([...SUPPLIER_PROVINCES].sort()).toEqual(business.sort());
  });
});

const VALUES: SupplierValues = {
  name: 'Almacén El Gallo',
  business_type: 'distribuidor',
  province: 'Santiago',
  phone: '809-000-0000',
  email: 'ventas@gallo.do',
};

describe('the registration sequence', () => {
  const signedIn = (metadata: Record<string, unknown>, email: string | undefined = 'ana@example.com') => {
    const session = sessionWith(3600);
    storeSession({ ...session, user: { ...session.user, email, user_metadata: metadata } });
    return fakeBackend().on('GET', '/auth/v1/user', { json: { id: 'user-1', email, user_metadata: metadata } });
  };

  it('writes the company, then the owner profile, and records the profile as the active one', async () => {
    localStorage.setItem('active_profile_id', 'earlier');
    const fetch = signedIn({ name: 'Ana Pérez' })
      .on('POST', '/rest/v1/suppliers', { status: 201, json: { id: 'company-1' } })
      .on('POST', '/rest/v1/supplier_users', { status: 201, json: { id: 'profile-1' } });

    expect(await registerSupplier(VALUES)).toEqual({ kind: 'created' });

    expect(fetch.calls.map((c) => `${c.method} ${c.path}`)).toEqual([
      'GET /auth/v1/user', 'POST /rest/v1/suppliers', 'POST /rest/v1/supplier_users',
    ]);
    const [, company, profile] = fetch.calls;
    expect(company?.body).toEqual({
      owner_id: 'user-1', name: 'Almacén El Gallo', business_type: 'distribuidor', province: 'Santiago',
      phone: '809-000-0000', email: 'ventas@gallo.do', status: 'active', is_operating: false,
    });
    expect(company?.query).toBe('?select=id');
    expect(company?.headers.accept).toBe('application/vnd.pgrst.object+json');
    expect(profile?.body).toEqual({
      auth_uid: 'user-1', supplier_id: 'company-1', name: 'Ana Pérez', email: 'ana@example.com', role: 'owner', is_active: true,
    });
    expect([localStorage.getItem('active_supplier_id'), localStorage.getItem('active_profile_id')]).toEqual(['profile-1', null]);
  });

  it('undoes the company when the profile is refused, and records nothing', async () => {
    localStorage.setItem('active_profile_id', 'earlier');
    const fetch = signedIn({})
      .on('POST', '/rest/v1/suppliers', { status: 201, json: { id: 'company-1' } })
      .on('POST', '/rest/v1/supplier_users', { status: 403, json: { code: '42501', message: 'refused', details: null, hint: null } })
      .on('DELETE', '/rest/v1/suppliers', { status: 204 });

    expect(await registerSupplier(VALUES)).toEqual({ kind: 'failed', message: 'Error al crear el usuario proveedor' });

    const undo = fetch.callsTo('DELETE', '/rest/v1/suppliers');
    expect(undo.map((c) => c.query)).toEqual(['?id=eq.company-1']);
    expect([localStorage.getItem('active_supplier_id'), localStorage.getItem('active_profile_id')]).toEqual([null, 'earlier']);
  });

  it.each([
    ['a refused company', { status: 400, json: { code: '23502', message: 'null', details: null, hint: null } }],
    ['a company answered without an id', { status: 201, json: {} }],
  ])('%s stops before the profile', async (_case, reply) => {
    const fetch = signedIn({}).on('POST', '/rest/v1/suppliers', reply);
    expect(await registerSupplier(VALUES)).toEqual({ kind: 'failed', message: 'Error al crear la empresa' });
    expect(fetch.calls.map((c) => `${c.method} ${c.path}`)).toEqual(['GET /auth/v1/user', 'POST /rest/v1/suppliers']);
  });

  it('a visitor is turned away before any request', async () => {
    const fetch = fakeBackend();
    expect(await registerSupplier(VALUES)).toEqual({ kind: 'signed-out' });
    expect(fetch.calls).toEqual([]);
  });

  it.each([
    ['the metadata name', { name: 'Ana' }, 'ana@example.com', 'Ana'],
    ['the e-mail before its "@"', { name: '' }, 'ana.perez@example.com', 'ana.perez'],
    ['"Dueño" when both are empty', {}, '@example.com', 'Dueño'],
    ['"Dueño" without an e-mail', {}, undefined, 'Dueño'],
  ])('names the owner profile after %s', (_case, metadata, email, name) => {
    expect(ownerProfileName({ email, user_metadata: metadata })).toBe(name);
  });
});
