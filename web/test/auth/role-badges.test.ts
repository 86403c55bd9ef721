// @vitest-environment node
// The role badges of the profile cards and their fallbacks.
import { describe, expect, it } from 'vitest';
import { businessBadge, supplierBadge } from '../../src/auth/role-badges';

describe('business role badges', () => {
  it.each([
    ['owner', 'Dueño', 'crown', 'primary'],
    ['admin', 'Administrador', 'shield', 'blue'],
    ['manager', 'Gerente', 'shield', 'purple'],
    ['cashier', 'Cajero', 'store', 'amber'],
    ['employee', 'Empleado', 'people', 'cyan'],
    ['inventory', 'Inventario', 'store', 'orange'],
    ['supervisor', 'Empleado', 'people', 'cyan'],
    ['Owner', 'Empleado', 'people', 'cyan'],
    ['', 'Empleado', 'people', 'cyan'],
    ['constructor', 'Empleado', 'people', 'cyan'],
  ])('%j → %s', (role, label, icon, tone) => {
    expect(businessBadge(role)).toEqual({ label, icon, tone });
  });
});

describe('supplier role badges', () => {
  it.each([
    ['owner', 'Dueño', 'crown', 'blueToCyan'],
    ['admin', 'Administrador', 'shield', 'lightBlue'],
    ['manager', 'Gerente', 'shield', 'cyan'],
    ['cashier', 'Dueño', 'crown', 'blueToCyan'],
    ['', 'Dueño', 'crown', 'blueToCyan'],
    ['toString', 'Dueño', 'crown', 'blueToCyan'],
  ])('%j → %s', (role, label, icon, tone) => {
    expect(supplierBadge(role)).toEqual({ label, icon, tone });
  });
});
