// @vitest-environment node
// Rules of sign-in that need no page: the return path, the profile builders, the decision and
// the wording of failures.
import { describe, expect, it } from 'vitest';
import {
  profileFromAppUser,
  profileFromBusinessRow,
  profileFromSupplierUser,
  roleLabel,
  rowsOf,
} from '../../src/auth/profiles';
import { safeReturnTo } from '../../src/auth/safe-return-to';
import {
  CONNECTION_MESSAGE,
  decideAfterSignIn,
  signInErrorMessage,
  targetFor,
} from '../../src/auth/sign-in-decision';

describe('safeReturnTo', () => {
  it.each([
    ['/x', '/x'],
    ['/supplier/orders?estado=nuevo#fila', '/supplier/orders?estado=nuevo#fila'],
    ['/', '/'],
    ['//x', null],
    ['//evil.example/dashboard', null],
    ['/\\x', null],
    ['/\\evil.example', null],
    ['https://evil.example/dashboard', null],
    ['javascript:alert(1)', null],
    ['dashboard', null],
    ['', null],
    [null, null],
    // Browsers drop tabs and line breaks, and resolve dot segments: each of these becomes //host.
    ['/\t/evil.example', null],
    ['/\n/evil.example', null],
    ['/\r/evil.example', null],
    ['/\u0000/evil.example', null],
    ['/.//evil.example', null],
    ['/dashboard/../..//evil.example', null],
    ['/%2e%2E//evil.example', null],
    ['/a/.\\/evil.example', null],
    // Dots inside a segment, or after the path, are ordinary.
    ['/supplier/orders/v1.2/', '/supplier/orders/v1.2/'],
    ['/x?next=../..', '/x?next=../..'],
    ['/x#..', '/x#..'],
  ])('%j → %j', (value, expected) => {
    expect(safeReturnTo(value)).toBe(expected);
  });
});

describe('business profile builders', () => {
  const row = (businesses: unknown) => ({ id: 'p1', name: 'Ana', role: 'cashier', business_id: 'b1', businesses });

  it.each([
    ['embedded record', { name: 'Colmado Ana', logo_url: 'https://cdn/logo.png' }, { name: 'Colmado Ana', logo_url: 'https://cdn/logo.png' }],
    ['embedded list', [{ name: 'Colmado Ana', logo_url: null }], { name: 'Colmado Ana', logo_url: null }],
    ['business missing', null, { name: 'Negocio', logo_url: null }],
    ['business without a name', { name: null, logo_url: 'l' }, { name: 'Negocio', logo_url: 'l' }],
  ])('profile read: %s', (_case, businesses, expected) => {
    expect(profileFromAppUser(row(businesses), true)).toEqual({ id: 'p1', name: 'Ana', role: 'cashier', businesses: expected });
  });

  it.each([
    ['embedded record', { name: 'Colmado Ana', logo_url: null }, { name: 'Colmado Ana', logo_url: null }],
    ['business without a name', { name: null, logo_url: null }, { name: 'Negocio', logo_url: null }],
    ['business missing', null, null],
    ['business key absent', undefined, null],
  ])('sign-in read: %s', (_case, businesses, expected) => {
    expect(profileFromAppUser(row(businesses)).businesses).toEqual(expected);
  });

  it.each([
    ['a profile', 'p9', { id: 'p9' }],
    ['no profile yet (null)', null, { id: 'CREATE_OWNER_b7' }],
    ['no profile yet (empty)', '', { id: 'CREATE_OWNER_b7' }],
  ])('procedure row with %s', (_case, profileId, expected) => {
    const built = profileFromBusinessRow({
      profile_id: profileId,
      business_id: 'b7',
      user_name: 'Diana',
      role: 'owner',
      business_name: 'Farmacia Central',
      logo_url: null,
    });
    expect(built).toEqual({
      ...expected,
      name: 'Diana',
      role: 'owner',
      businesses: { name: 'Farmacia Central', logo_url: null },
    });
  });
});

describe('supplier profile builder', () => {
  it.each([
    ['a record', { name: 'Distribuidora Caribe', logo_url: 'c.png' }, { name: 'Distribuidora Caribe', logo_url: 'c.png' }],
    ['a list', [{ name: 'Importadora', logo_url: null }, { name: 'other', logo_url: null }], { name: 'Importadora', logo_url: null }],
    ['an empty list', [], null],
    ['null', null, null],
  ])('company embedded as %s', (_case, suppliers, expected) => {
    const built = profileFromSupplierUser({ id: 's1', name: 'Susana', role: 'manager', supplier_id: 'c1', suppliers });
    expect(built).toEqual({ id: 's1', name: 'Susana', role: 'manager', supplier: expected });
  });
});

describe('answers that are not lists of rows', () => {
  it.each([[null], [{ id: 'x' }], ['text'], [[null, 3, { id: 'kept' }]]])('%j', (data) => {
    expect(rowsOf(data).map((r) => r.id)).toEqual(Array.isArray(data) ? ['kept'] : []);
  });
});

describe('roleLabel', () => {
  it.each([
    ['owner', 'Owner'],
    ['cashier', 'Cashier'],
    ['store manager', 'Store Manager'],
    ['', ''],
  ])('%j → %j', (role, label) => {
    expect(roleLabel(role)).toBe(label);
  });
});

describe('after a successful sign-in', () => {
  const b = (id: string) => ({ id, name: null, role: 'owner', businesses: null });
  const s = (id: string) => ({ id, name: null, role: 'owner', supplier: null });

  it.each([
    ['no profile', [], [], { kind: 'register' }],
    ['one business profile', [b('b1')], [], { kind: 'business', id: 'b1' }],
    ['one supplier profile', [], [s('s1')], { kind: 'supplier', id: 's1' }],
    ['one of each', [b('b1')], [s('s1')], { kind: 'choose' }],
    ['two business profiles', [b('b1'), b('b2')], [], { kind: 'choose' }],
    ['two supplier profiles', [], [s('s1'), s('s2')], { kind: 'choose' }],
  ])('%s', (_case, business, supplier, decision) => {
    expect(decideAfterSignIn(business, supplier)).toEqual(decision);
  });

  it.each([
    ['business', null, '/dashboard/'],
    ['supplier', null, '/supplier/dashboard/'],
    ['business', '/pos?caja=2', '/pos?caja=2'],
    ['supplier', '/supplier/orders', '/supplier/orders'],
  ] as const)('a %s profile with return path %j goes to %s', (kind, returnTo, target) => {
    expect(targetFor(kind, returnTo)).toBe(target);
  });
});

describe('failed sign-in wording', () => {
  it.each([
    ['the service message', { name: 'AuthApiError', message: 'Invalid login credentials', status: 400 }, 'Invalid login credentials'],
    ['an empty service message', { name: 'AuthApiError', message: '', status: 400 }, 'Credenciales inválidas.'],
    ['no answer at all', { name: 'AuthRetryableFetchError', message: 'Failed to fetch', status: 0 }, CONNECTION_MESSAGE],
    ['a gateway answer keeps its text', { name: 'AuthRetryableFetchError', message: 'upstream down', status: 503 }, 'upstream down'],
    ['a session lock timeout keeps its text', { name: 'LockTimeoutError', message: 'lock', status: 0 }, 'lock'],
  ])('%s', (_case, error, text) => {
    expect(signInErrorMessage(error)).toBe(text);
  });
});
