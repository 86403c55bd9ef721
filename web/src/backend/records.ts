// Records of the backend that the pages read or write, typed as the pages use them. The backend
// holds more columns; only these are relied on. Enumerated values are types, not arrays: the
// screens keep their own tables of labels keyed by them, and types cost the bundle nothing.

/** Keys the pages put in or read from an account's user metadata. */
export interface UserMetadata {
  full_name?: string;
  role?: MetadataRole;
  business_name?: string;
  phone?: string;
  province?: string;
  municipio?: string;
  /** Display name; no screen writes it. */
  name?: string;
  [key: string]: unknown;
}

/** The user record of the authentication service. */
export interface AuthUser {
  id: string;
  email?: string;
  user_metadata: UserMetadata;
  [key: string]: unknown;
}

/** The session record of the authentication service, stored as a whole. */
export interface AuthSession {
  access_token: string;
  refresh_token: string;
  /** Lifetime of the access token when issued, in seconds. */
  expires_in: number;
  /** When the access token runs out, in Unix seconds. */
  expires_at: number;
  token_type: string;
  user: AuthUser;
  provider_token?: string | null;
  provider_refresh_token?: string | null;
  [key: string]: unknown;
}

/** `app_users.role`; the client writes only "owner". */
export type AppUserRole = 'owner' | 'admin' | 'manager' | 'cashier' | 'employee' | 'inventory';

/** `supplier_users.role`; the client writes only "owner". */
export type SupplierUserRole = 'owner' | 'admin' | 'manager';

/** `businesses.business_type`. */
export type BusinessType =
  | 'colmado' | 'mini_market' | 'bodega' | 'licoreria' | 'farmacia' | 'reposteria' | 'restaurante' | 'tienda_ropa' | 'otro';

/** `suppliers.business_type`. */
export type SupplierType = 'almacen_mayorista' | 'distribuidor' | 'fabricante' | 'importador' | 'servicios' | 'otro';

/** `suppliers.status`, written at creation. */
export type SupplierStatus = 'active';

/** `verification_documents.document_type`. */
export type DocumentType = 'rnc' | 'cedula_front' | 'cedula_back' | 'photo';

/** `verification_documents.status`: the only value the client writes. */
export type DocumentStatus = 'pending';

/** User metadata `role`: business registration or invited collaborator. */
export type MetadataRole = 'business' | 'employee';

/** One business: shop, colmado, restaurant and so on. At most one per owner. */
export interface Business {
  id: string;
  owner_id: string;
  name: string;
  logo_url: string | null;
  email: string | null;
  business_type: BusinessType | null;
  /** Set only when `business_type` is "otro". */
  custom_business_type: string | null;
  description: string | null;
  /** Neighbourhood. */
  sector: string | null;
  address: string | null;
  lat: number | null;
  lng: number | null;
  /** "HH:MM", 24-hour. */
  opening_time: string | null;
  closing_time: string | null;
  phone: string | null;
  owner_name: string | null;
  province: string | null;
  municipality: string | null;
  /** Wizard step to resume at, 0 to 6; 6 once finished. */
  onboarding_step: number;
  onboarding_completed: boolean;
  /** ISO-8601 text from the client's clock. */
  updated_at: string;
}

/** A business staff profile: one per person and business. */
export interface AppUser {
  id: string;
  auth_uid: string;
  business_id: string;
  name: string;
  role: AppUserRole;
  email: string;
  is_active: boolean;
  phone: string | null;
  province: string | null;
  /** Municipality; `businesses` spells it `municipality`. */
  municipio: string | null;
}

/** A supplier company. */
export interface Supplier {
  id: string;
  owner_id: string;
  name: string;
  logo_url: string | null;
  business_type: SupplierType;
  province: string;
  phone: string;
  email: string;
  status: SupplierStatus;
  is_operating: boolean;
}

/** A supplier staff profile: one per person and company. */
export interface SupplierUser {
  id: string;
  auth_uid: string;
  supplier_id: string;
  name: string;
  email: string;
  role: SupplierUserRole;
  is_active: boolean;
}

/** A document a business submits for verification: at most one per business and kind. */
export interface VerificationDocument {
  id: string;
  business_id: string;
  user_id: string;
  document_type: DocumentType;
  /** Path in the bucket "documents". */
  file_path: string;
  file_url: string;
  status: DocumentStatus;
}

/** One row of `get_user_businesses`: a business the caller may enter. */
export interface UserBusinessRow {
  /** The caller's `app_users.id` there; null when the caller may enter as owner without a profile. */
  profile_id: string | null;
  business_id: string;
  user_name: string | null;
  role: AppUserRole | null;
  business_name: string | null;
  logo_url: string | null;
}

/** Row types by table name. */
export interface Tables {
  businesses: Business;
  app_users: AppUser;
  suppliers: Supplier;
  supplier_users: SupplierUser;
  verification_documents: VerificationDocument;
}

export type TableName = keyof Tables;

/** The one remote procedure the pages call. */
export type RpcName = 'get_user_businesses';

/** The one storage bucket: verification documents, at business id / kind / upload ms + extension. */
export type BucketName = 'documents';

/** Identifier under which a business listed without the caller's profile is offered. */
export type CreateOwnerId = `CREATE_OWNER_${string}`;
