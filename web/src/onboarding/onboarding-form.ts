// The wizard's working copy of the business, the rules that gate each step, and the conversions
// between that copy and the backend's records. Rows come from the network: every field is checked.
import type { AuthUser, Business } from '../backend';
import { OTHER_BUSINESS_TYPE } from './business-types';

/** An uploaded verification document as the wizard holds it; one without a path is not recorded. */
export interface OnboardingDocument {
  type: string;
  url: string;
  name: string;
  path?: string;
}

/** The wizard's working copy of the business. Text fields hold what the user typed, untrimmed. */
export interface OnboardingForm {
  businessType: string;
  customBusinessType: string;
  businessName: string;
  description: string;
  ownerName: string;
  phone: string;
  email: string;
  province: string;
  municipality: string;
  /** "HH:MM", 24-hour, as the time picker gives it. */
  openingHours: string;
  closingHours: string;
  lat: number;
  lng: number;
  sector: string;
  address: string;
  documents: OnboardingDocument[];
}

/** Where a new business starts on the map (and the map's default centre). */
export const DEFAULT_MAP_CENTER = { lat: 18.4861, lng: -69.9312 } as const;

export const INITIAL_FORM: OnboardingForm = {
  businessType: '',
  customBusinessType: '',
  businessName: '',
  description: '',
  ownerName: '',
  phone: '',
  email: '',
  province: '',
  municipality: '',
  openingHours: '08:00',
  closingHours: '20:00',
  lat: DEFAULT_MAP_CENTER.lat,
  lng: DEFAULT_MAP_CENTER.lng,
  sector: '',
  address: '',
  documents: [],
};

/** Index of the summary, the last step. */
export const LAST_STEP = 5;

/** Whether "Continuar" may leave `step` with this form. */
export function isStepValid(step: number, form: OnboardingForm): boolean {
  switch (step) {
    case 0:
    case 4:
    case 5:
      return true;
    case 1:
      // The free text counts as typed, blanks included.
      if (form.businessType === OTHER_BUSINESS_TYPE) return form.customBusinessType.length > 2;
      return form.businessType !== '';
    case 2:
      return form.businessName.trim().length >= 3;
    case 3:
      return form.sector.trim() !== '';
    default:
      return false;
  }
}

/**
 * The columns of `businesses` that every save writes (a type, so it passes as a plain record). The
 * type id is the form's text: the selector offers only known ids.
 */
export type BusinessRecord = Omit<Business, 'id' | 'owner_id' | 'logo_url' | 'onboarding_completed' | 'business_type'> & {
  business_type: string | null;
};

const orNull = (text: string): string | null => (text === '' ? null : text);
// A coordinate of 0 is taken for "not placed", like an empty one.
const coordinate = (value: number): number | null => (value === 0 || !Number.isFinite(value) ? null : value);

/** The record a save writes for the step being entered. */
export function businessRecord(form: OnboardingForm, step: number, now: Date): BusinessRecord {
  const other = form.businessType === OTHER_BUSINESS_TYPE;
  return {
    name: form.businessName === '' ? 'Mi Negocio' : form.businessName,
    business_type: orNull(form.businessType),
    custom_business_type: other ? form.customBusinessType : null,
    description: orNull(form.description),
    sector: orNull(form.sector),
    address: orNull(form.address),
    lat: coordinate(form.lat),
    lng: coordinate(form.lng),
    opening_time: orNull(form.openingHours),
    closing_time: orNull(form.closingHours),
    phone: orNull(form.phone),
    owner_name: orNull(form.ownerName),
    email: orNull(form.email),
    province: orNull(form.province),
    municipality: orNull(form.municipality),
    onboarding_step: step,
    updated_at: now.toISOString(),
  };
}

type Row = Record<string, unknown>;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const present = (value: unknown): value is string => typeof value === 'string' && value !== '';
const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** The rows of `verification_documents` as the wizard's documents. */
export function documentsFromRows(rows: readonly Row[]): OnboardingDocument[] {
  return rows.map((row) => {
    const path = text(row.file_path);
    const document: OnboardingDocument = {
      type: text(row.document_type),
      url: text(row.file_url),
      name: documentNameFromPath(path),
    };
    if (path) document.path = path;
    return document;
  });
}

/** The form filled from the owner's stored business; empty columns fall back as stated per field. */
export function formFromBusiness(row: Row, form: OnboardingForm, documents: OnboardingDocument[]): OnboardingForm {
  return {
    businessName: text(row.name),
    businessType: text(row.business_type),
    customBusinessType: text(row.custom_business_type),
    description: text(row.description),
    sector: text(row.sector),
    address: text(row.address),
    phone: text(row.phone),
    email: text(row.email),
    province: text(row.province),
    municipality: text(row.municipality),
    ownerName: text(row.owner_name),
    lat: finite(row.lat) && row.lat !== 0 ? row.lat : form.lat,
    lng: finite(row.lng) && row.lng !== 0 ? row.lng : form.lng,
    openingHours: text(row.opening_time) || '08:00',
    closingHours: text(row.closing_time) || '20:00',
    documents,
  };
}

/** The form filled from the account: the keys business registration keeps in the user metadata. */
export function formFromAccount(user: AuthUser, form: OnboardingForm): OnboardingForm {
  const meta = user.user_metadata ?? {};
  const pick = (value: unknown, current: string) => (present(value) ? value : current);
  return {
    ...form,
    businessName: pick(meta.business_name, form.businessName),
    ownerName: pick(meta.full_name, form.ownerName),
    phone: pick(meta.phone, form.phone),
    province: pick(meta.province, form.province),
    municipality: pick(meta.municipio, form.municipality),
    email: pick(user.email, form.email),
  };
}

/** Fills only the fields still empty from the account's staff profile (never the phone). */
export function formWithStaffProfile(form: OnboardingForm, row: Row): OnboardingForm {
  const fill = (current: string, value: unknown) => (current === '' && present(value) ? value : current);
  return {
    ...form,
    ownerName: fill(form.ownerName, row.name),
    province: fill(form.province, row.province),
    municipality: fill(form.municipality, row.municipio),
  };
}

/** The step a stored business resumes at: its `onboarding_step` held to the wizard's steps. */
export function resumeStep(stored: unknown): number {
  if (!finite(stored)) return 0;
  return Math.min(Math.max(Math.trunc(stored), 0), LAST_STEP);
}

/**
 * The part of a storage path (see `documentStoragePath`) after its last "/", shown as a restored
 * document's name. Kept here, not with the document kinds, so the wizard's start-up reads need not
 * fetch the kinds table.
 */
export function documentNameFromPath(path: string | null | undefined): string {
  if (!path) return 'Documento';
  return path.slice(path.lastIndexOf('/') + 1);
}
