// Rules and texts of the two password recovery screens, kept apart from them.
import type { AuthError } from '../backend';
import { authErrorText } from './error-text';

export const MIN_PASSWORD_LENGTH = 6;
/** How long the done state stays before the screen moves on to sign-in. */
export const AFTER_RESET_DELAY_MS = 3000;
export const RESET_PASSWORD_PATH = '/reset-password';

export const SHORT_PASSWORD = 'La contraseña debe tener al menos 6 caracteres.';
export const PASSWORDS_DIFFER = 'Las contraseñas no coinciden.';
export const SEND_FAILED = 'Error al enviar el correo. Intenta de nuevo.';
export const UPDATE_FAILED = 'Error al actualizar la contraseña. El enlace puede haber expirado.';

/** Where the reset link leads: this page's origin, so the link comes back to the same window. */
export function resetRedirectTo(origin: string): string {
  return `${origin}${RESET_PASSWORD_PATH}`;
}

/**
 * What is wrong with a new password and its confirmation, or null. The length comes first, so a
 * short password shows only that; characters are counted as typed (blanks count, nothing trimmed).
 */
export function newPasswordProblem(password: string, confirmation: string): string | null {
  if ([...password].length < MIN_PASSWORD_LENGTH) return SHORT_PASSWORD;
  if (confirmation !== password) return PASSWORDS_DIFFER;
  return null;
}

/** The text for a refused reset-mail request. */
export const sendErrorText = (error: AuthError): string => authErrorText(error, SEND_FAILED);

/**
 * The text for a refused password update. Without a session (no link, or a link that gave none)
 * the client's own English "session missing" is no message of the backend's: the fallback, which
 * says the link may have expired, is what the user needs to read.
 */
export function updateErrorText(error: AuthError): string {
  if (error.name === 'AuthSessionMissingError') return UPDATE_FAILED;
  return authErrorText(error, UPDATE_FAILED);
}
