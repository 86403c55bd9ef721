// Business registration without a screen: the advisory duplicate check, then the sign-up that
// carries the business details in the account's metadata (the onboarding wizard reads them).
import { createClient, type SignUpCredentials } from '../backend';
import { SIGN_UP_FALLBACK, type BusinessForm } from './business-form';
import { callbackAddress } from './own-origin';

/** What a submission came to. */
export type BusinessOutcome =
  | { kind: 'duplicate' }
  | { kind: 'refused'; message: string }
  /** Signed in at once: no confirmation needed. */
  | { kind: 'signed-in' }
  /** The account waits for the mailed link. */
  | { kind: 'confirm' }
  /** The service answered without a user: nothing more to do. */
  | { kind: 'nothing' };

/** The "zero or one" read's answer when several rows match. */
const SEVERAL_ROWS = 'PGRST116';

/** The sign-up request: e-mail and password as typed, the business details as metadata. */
export function businessSignUp(form: BusinessForm, origin: string): SignUpCredentials {
  const { email, password, full_name, business_name, phone, province, municipio } = form;
  return {
    email,
    password,
    options: {
      emailRedirectTo: callbackAddress(origin),
      data: { full_name, business_name, phone, province, municipio, role: 'business' },
    },
  };
}

/**
 * True when a business already has this e-mail, sent exactly as typed. Advisory only: a failed
 * read counts as "not taken" so registration goes on. Several matching rows also fail the
 * "zero or one" read, but they mean the address is taken all the more.
 */
async function emailTaken(email: string): Promise<boolean> {
  const { data, error } = await createClient().from('businesses').select('id, name').eq('email', email).maybeSingle();
  if (error) return error.code === SEVERAL_ROWS;
  return data !== null;
}

/** Runs the duplicate check and the sign-up; the screen turns the outcome into what it shows. */
export async function registerBusiness(form: BusinessForm, origin: string): Promise<BusinessOutcome> {
  if (await emailTaken(form.email)) return { kind: 'duplicate' };
  const { data, error } = await createClient().auth.signUp(businessSignUp(form, origin));
  if (error) return { kind: 'refused', message: error.message || SIGN_UP_FALLBACK };
  if (data.user && data.session) return { kind: 'signed-in' };
  return data.user ? { kind: 'confirm' } : { kind: 'nothing' };
}

/** Asks the backend to mail the confirmation link again. */
export async function resendConfirmation(email: string, origin: string): Promise<{ error: string | null }> {
  const { error } = await createClient().auth.resend({
    type: 'signup',
    email,
    options: { emailRedirectTo: callbackAddress(origin) },
  });
  return { error: error ? error.message : null };
}
