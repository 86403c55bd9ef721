// How a failed authentication request reads to the user on the sign-in and password screens.
import type { AuthError } from '../backend';

export const CONNECTION_MESSAGE =
  'No se pudo conectar con el servidor. Revisa tu conexión a internet e inténtalo de nuevo.';

/**
 * The service's own wording, else the screen's `fallback`. When no answer came at all, the
 * transport's text ("Failed to fetch" and the like) would mean nothing to the user, so it reads as
 * a connection problem instead.
 */
export function authErrorText(error: Pick<AuthError, 'name' | 'message' | 'status'>, fallback: string): string {
  if (error.status === 0 && error.name === 'AuthRetryableFetchError') return CONNECTION_MESSAGE;
  return error.message || fallback;
}
