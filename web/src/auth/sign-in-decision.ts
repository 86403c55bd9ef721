// What happens after a successful sign-in, and how a failed one reads to the user. Pure rules,
// kept apart from the screen.
import type { AuthError } from '../backend';
import { authErrorText } from './error-text';

export { CONNECTION_MESSAGE } from './error-text';
import type { BusinessProfile, SupplierProfile } from './profiles';

/** Which kind of work area a profile opens. */
export type ProfileKind = 'business' | 'supplier';

export type SignInDecision =
  /** No profile at all: the user still has to register a business or company. */
  | { kind: 'register' }
  /** Exactly one profile: it is recorded as active and the user goes straight on. */
  | { kind: ProfileKind; id: string }
  /** Two or more: the user picks one. */
  | { kind: 'choose' };

export const REGISTER_PATH = '/register/';

const DEFAULT_TARGETS: Record<ProfileKind, string> = {
  business: '/dashboard/',
  supplier: '/supplier/dashboard/',
};

export const NO_USER_MESSAGE = 'No se pudo obtener el usuario autenticado.';
export const FALLBACK_MESSAGE = 'Credenciales inválidas.';

export function decideAfterSignIn(
  business: readonly BusinessProfile[],
  supplier: readonly SupplierProfile[],
): SignInDecision {
  const total = business.length + supplier.length;
  if (total === 0) return { kind: 'register' };
  if (total > 1) return { kind: 'choose' };
  const [only] = business;
  if (only) return { kind: 'business', id: only.id };
  return { kind: 'supplier', id: supplier[0]?.id ?? '' };
}

/** Where a chosen profile leads: the accepted return path, else its kind's dashboard. */
export function targetFor(kind: ProfileKind, returnTo: string | null): string {
  return returnTo ?? DEFAULT_TARGETS[kind];
}

/** A kind's dashboard: where a profile leads without a return path, or when it cannot be followed. */
export function defaultTargetFor(kind: ProfileKind): string {
  return DEFAULT_TARGETS[kind];
}

/** The text shown for a failed sign-in (see authErrorText). */
export function signInErrorMessage(error: Pick<AuthError, 'name' | 'message' | 'status'>): string {
  return authErrorText(error, FALLBACK_MESSAGE);
}
