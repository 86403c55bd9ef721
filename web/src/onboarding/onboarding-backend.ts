// The wizard's reads and writes: the start-up reads, the save of each step forward, and the finish.
import { Save } from 'lucide-preact';
import { createClient } from '../backend';
import type { RestError } from '../backend';
import { navigate } from '../router';
import { toast } from '../ui/toast';
import {
  businessRecord,
  documentsFromRows,
  formFromAccount,
  formFromBusiness,
  formWithStaffProfile,
  INITIAL_FORM,
  resumeStep,
  type OnboardingForm,
} from './onboarding-form';
import { recordVerificationDocuments } from './verification-records';

type Row = Record<string, unknown>;

/** What the wizard starts from once its reads are done. */
export interface LoadedOnboarding {
  userId: string;
  businessId: string | null;
  step: number;
  form: OnboardingForm;
}

const isRow = (value: unknown): value is Row => typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * The start-up reads. Without a signed-in user the window goes to "/login" and null comes back
 * (the loading screen stays until the navigation happens).
 */
export async function loadOnboardingState(): Promise<LoadedOnboarding | null> {
  const client = createClient();
  const { data: userData } = await client.auth.getUser();
  const user = userData.user;
  if (!user) {
    navigate('/login', { replace: true });
    return null;
  }
  const loaded: LoadedOnboarding = { userId: user.id, businessId: null, step: 0, form: INITIAL_FORM };

  const business = await client.from('businesses').select('*').eq('owner_id', user.id).maybeSingle();
  if (business.error) console.error('Error fetching business:', business.error);
  const row = business.error ? null : business.data;
  if (isRow(row) && typeof row.id === 'string') {
    loaded.businessId = row.id;
    const stored = row.onboarding_step;
    if (typeof stored === 'number' && stored > 0) {
      loaded.step = resumeStep(stored);
      toast.success('Progreso restaurado', { description: `Continuamos en el paso ${loaded.step + 1}`, icon: Save });
    }
    const documents = await client.from('verification_documents').select('*').eq('business_id', row.id);
    const rows = Array.isArray(documents.data) ? documents.data.filter(isRow) : [];
    loaded.form = formFromBusiness(row, loaded.form, documentsFromRows(rows));
  } else {
    loaded.form = formFromAccount(user, loaded.form);
  }

  const staff = await client
    .from('app_users')
    .select('name, phone, province, municipio')
    .eq('auth_uid', user.id)
    .maybeSingle();
  if (!staff.error && isRow(staff.data)) loaded.form = formWithStaffProfile(loaded.form, staff.data);
  return loaded;
}

/** Who saves, and the business once known. */
export interface SaveTarget {
  userId: string | null;
  businessId: string | null;
}

/** The business id known after a save, and the message of its failure (null when it went through). */
export interface SaveOutcome {
  businessId: string | null;
  error: string | null;
}

function logged(what: string, error: RestError): string {
  console.error(what, { message: error.message, code: error.code, details: error.details });
  return error.message;
}

/** Writes the whole form and the step being entered: an update, or the first insert and its link. */
export async function saveOnboardingProgress(
  target: SaveTarget,
  step: number,
  form: OnboardingForm,
  now = new Date(),
): Promise<SaveOutcome> {
  let { businessId } = target;
  const { userId } = target;
  if (!userId) {
    console.warn('No userId available, skipping save');
    return { businessId, error: null };
  }
  const client = createClient();
  const record = businessRecord(form, step, now);
  if (businessId) {
    const { error } = await client.from('businesses').update(record).eq('id', businessId);
    if (error) return { businessId, error: logged('Supabase UPDATE error:', error) };
  } else {
    const { data, error } = await client
      .from('businesses')
      .insert([{ ...record, owner_id: userId }])
      .select()
      .single();
    if (error) return { businessId, error: logged('Supabase INSERT error:', error) };
    businessId = isRow(data) && typeof data.id === 'string' ? data.id : null;
    if (!businessId) return { businessId, error: 'Error creating business' };
    // Only a staff profile that has no business yet: the account's profiles in other
    // businesses keep theirs.
    await client.from('app_users').update({ business_id: businessId }).eq('auth_uid', userId).is('business_id', null);
  }
  if (form.documents.length > 0) await recordVerificationDocuments(businessId, userId, form.documents);
  return { businessId, error: null };
}

/** Marks the business onboarded (step 6); the message of a failure, or null. */
export async function finishOnboarding(businessId: string, now = new Date()): Promise<string | null> {
  const { error } = await createClient()
    .from('businesses')
    .update({ onboarding_completed: true, onboarding_step: 6, updated_at: now.toISOString() })
    .eq('id', businessId)
    .select();
  if (!error) return null;
  console.error('Supabase update error:', error);
  return error.message || 'Error updating business';
}
