// Staff profiles as the sign-in and profile screens list them, and the builders that turn backend
// rows into them. Rows come from the network, so every field is read defensively.

/** The business a profile belongs to, as shown in a list. */
export interface ProfileBusiness {
  name: string | null;
  logo_url: string | null;
}

/** The supplier company a profile belongs to. */
export interface ProfileSupplier {
  name: string | null;
  logo_url: string | null;
}

/** One business staff profile; `id` may be "CREATE_OWNER_" + business id (see active-profile). */
export interface BusinessProfile {
  id: string;
  name: string | null;
  role: string;
  /** Null only in the sign-in lists, for a row whose business did not come embedded. */
  businesses: ProfileBusiness | null;
}

/** One supplier staff profile. */
export interface SupplierProfile {
  id: string;
  name: string | null;
  role: string;
  supplier: ProfileSupplier | null;
}

/** Prefix of a business the user may enter as owner without holding a profile there yet. */
export const CREATE_OWNER_PREFIX = 'CREATE_OWNER_';

/** Name shown for a business profile whose business name is unknown. */
export const UNNAMED_BUSINESS = 'Negocio';

/** A row as the backend answered it: every field is checked before use. */
export type Row = Record<string, unknown>;

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const isRow = (value: unknown): value is Row => typeof value === 'object' && value !== null && !Array.isArray(value);

/** An embedded record, or the first element when the service embeds it as a list. */
function embedded(value: unknown): Row | null {
  const first: unknown = Array.isArray(value) ? value[0] : value;
  return isRow(first) ? first : null;
}

function staffFields(row: Row): { id: string; name: string | null; role: string } {
  return { id: text(row.id) ?? '', name: text(row.name), role: text(row.role) ?? '' };
}

/** Rows of a read, or none when the answer is not a list. */
export function rowsOf(data: unknown): Row[] {
  return Array.isArray(data) ? data.filter(isRow) : [];
}

/** A row of `get_user_businesses` (`UserBusinessRow`); a null or empty `profile_id` becomes the create-owner id. */
export function profileFromBusinessRow(row: Row): BusinessProfile {
  const profileId = text(row.profile_id);
  return {
    id: profileId || `${CREATE_OWNER_PREFIX}${text(row.business_id) ?? ''}`,
    name: text(row.user_name),
    role: text(row.role) ?? '',
    businesses: { name: text(row.business_name), logo_url: text(row.logo_url) },
  };
}

/**
 * An `app_users` row read with its embedded business; a business without a name is "Negocio". A
 * row whose business did not come embedded keeps `businesses` null, unless `nameMissing` asks for
 * it to be listed as "Negocio" too (the profile lists do; the sign-in decision does not).
 */
export function profileFromAppUser(row: Row, nameMissing = false): BusinessProfile {
  const business = embedded(row.businesses);
  if (!business && !nameMissing) return { ...staffFields(row), businesses: null };
  return {
    ...staffFields(row),
    businesses: { name: text(business?.name) ?? UNNAMED_BUSINESS, logo_url: text(business?.logo_url) },
  };
}

/** A `supplier_users` row read with its embedded company (a record, or a list of one). */
export function profileFromSupplierUser(row: Row): SupplierProfile {
  const company = embedded(row.suppliers);
  return {
    ...staffFields(row),
    supplier: company ? { name: text(company.name), logo_url: text(company.logo_url) } : null,
  };
}

/** A role as stored ("cashier", "store manager") with each word's first letter in capitals. */
export function roleLabel(role: string): string {
  return role.replace(/(^|\s)(\S)/g, (_match, space: string, letter: string) => space + letter.toUpperCase());
}
