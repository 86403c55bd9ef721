// Supplier registration without a screen: the company, its owner's profile, and that profile made
// the active one. The two inserts are separate requests, so a failed second one is undone by hand.
import { setActiveSupplierProfileClient } from '../auth/active-profile';
import { createClient, type AuthUser, type Supplier, type SupplierUser } from '../backend';
import type { SupplierValues } from './supplier-schema';

export type SupplierOutcome = { kind: 'signed-out' } | { kind: 'failed'; message: string } | { kind: 'created' };

/** Profile name of an owner whose metadata and e-mail give none. */
const FALLBACK_OWNER_NAME = 'Dueño';

/** The owner's profile name: metadata `name`, else the e-mail before its first "@", else "Dueño". */
export function ownerProfileName(user: Pick<AuthUser, 'email' | 'user_metadata'>): string {
  const name = user.user_metadata?.name;
  if (typeof name === 'string' && name !== '') return name;
  const localPart = (user.email ?? '').split('@')[0] ?? '';
  return localPart || FALLBACK_OWNER_NAME;
}

/** The company row, owned by the signed-in user. */
export function supplierRow(values: SupplierValues, ownerId: string): Omit<Supplier, 'id' | 'logo_url'> {
  return {
    owner_id: ownerId,
    name: values.name,
    business_type: values.business_type as Supplier['business_type'],
    province: values.province,
    phone: values.phone,
    email: values.email,
    status: 'active',
    is_operating: false,
  };
}

/** The owner's profile in the new company. */
export function ownerProfileRow(user: AuthUser, supplierId: string, formEmail: string): Omit<SupplierUser, 'id'> {
  return {
    auth_uid: user.id,
    supplier_id: supplierId,
    name: ownerProfileName(user),
    email: user.email || formEmail,
    role: 'owner',
    is_active: true,
  };
}

/** Runs the sequence one request after another; whatever is thrown is the screen's to report. */
export async function registerSupplier(values: SupplierValues): Promise<SupplierOutcome> {
  const client = createClient();
  const { data: found } = await client.auth.getUser();
  const user = found.user;
  if (!user) return { kind: 'signed-out' };

  const { data: company, error: companyError } = await client
    .from('suppliers')
    .insert(supplierRow(values, user.id))
    .select<{ id: string }>('id')
    .single();
  if (companyError || typeof company?.id !== 'string') return { kind: 'failed', message: 'Error al crear la empresa' };

  const { data: profile, error: profileError } = await client
    .from('supplier_users')
    .insert(ownerProfileRow(user, company.id, values.email))
    .select<{ id: string }>('id')
    .single();
  if (profileError || typeof profile?.id !== 'string') {
    // Not checked: the message is the same whether or not the company could be removed.
    await client.from('suppliers').delete().eq('id', company.id);
    return { kind: 'failed', message: 'Error al crear el usuario proveedor' };
  }

  await setActiveSupplierProfileClient(profile.id);
  return { kind: 'created' };
}
