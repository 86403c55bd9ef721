// How a staff profile's role looks on the profile selection cards: label, icon and colour.

/** The icons a role badge may show (drawn by the card). */
export type BadgeIcon = 'crown' | 'shield' | 'store' | 'people';

/** The colours of the badges; the card turns each into its classes for both themes. */
export type BadgeTone = 'primary' | 'blue' | 'purple' | 'amber' | 'cyan' | 'orange' | 'lightBlue' | 'blueToCyan';

export interface RoleBadge {
  label: string;
  icon: BadgeIcon;
  tone: BadgeTone;
}

export const BUSINESS_ROLE_BADGES: Readonly<Record<string, RoleBadge>> = {
  owner: { label: 'Dueño', icon: 'crown', tone: 'primary' },
  admin: { label: 'Administrador', icon: 'shield', tone: 'blue' },
  manager: { label: 'Gerente', icon: 'shield', tone: 'purple' },
  cashier: { label: 'Cajero', icon: 'store', tone: 'amber' },
  employee: { label: 'Empleado', icon: 'people', tone: 'cyan' },
  inventory: { label: 'Inventario', icon: 'store', tone: 'orange' },
};

export const SUPPLIER_ROLE_BADGES: Readonly<Record<string, RoleBadge>> = {
  owner: { label: 'Dueño', icon: 'crown', tone: 'blueToCyan' },
  admin: { label: 'Administrador', icon: 'shield', tone: 'lightBlue' },
  manager: { label: 'Gerente', icon: 'shield', tone: 'cyan' },
};

// Own keys only: a role such as "constructor" must not find something on the prototype.
const lookup = (table: Readonly<Record<string, RoleBadge>>, role: string): RoleBadge | undefined =>
  Object.prototype.hasOwnProperty.call(table, role) ? table[role] : undefined;

/** The badge of a business role; a role not in the table looks like an employee. */
export function businessBadge(role: string): RoleBadge {
  return lookup(BUSINESS_ROLE_BADGES, role) ?? (BUSINESS_ROLE_BADGES.employee as RoleBadge);
}

/** The badge of a supplier role; a role not in the table looks like the owner. */
export function supplierBadge(role: string): RoleBadge {
  return lookup(SUPPLIER_ROLE_BADGES, role) ?? (SUPPLIER_ROLE_BADGES.owner as RoleBadge);
}
