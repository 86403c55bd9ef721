/** Error of the authentication service, or of the client's own session handling. */
export interface AuthError {
  name: string;
  message: string;
  /** HTTP status; 0 when no answer came. */
  status: number;
  code?: string;
  /** Why a password was refused (code "weak_password"). */
  reasons?: string[];
}

/** Error of the database REST interface, shaped as the interface sends it. */
export interface RestError {
  message: string;
  details: string | null;
  hint: string | null;
  code: string;
}

/** Error of file storage. */
export interface StorageError {
  name: string;
  message: string;
  status: number;
  statusCode: string;
}

/**
 * Carries an already-shaped service error up to the operation wrapper. Internal only: every public
 * operation catches it and returns the error as a value.
 */
export class ServiceFailure<E> extends Error {
  constructor(readonly error: E) {
    super((error as { message?: string }).message ?? 'service failure');
  }
}

/** The session lock was not granted within the wait limit. */
export class LockTimeoutError extends Error {
  constructor(lockName: string, waitMs: number) {
    super(`Session lock "${lockName}" not granted within ${waitMs} ms`);
    this.name = 'LockTimeoutError';
  }
}

export const SESSION_MISSING = 'Auth session missing!';

export function authError(name: string, message: string, status: number, code?: string): AuthError {
  return code === undefined ? { name, message, status } : { name, message, status, code };
}

export const sessionMissingError = (): AuthError =>
  authError('AuthSessionMissingError', SESSION_MISSING, 400);

export const sessionOrUserMissingError = (): AuthError =>
  authError('AuthInvalidTokenResponseError', 'Auth session or user missing', 500);

/** Transport failures and gateway errors may pass; only refresh retries them. */
export const isRetryableAuthError = (error: AuthError): boolean =>
  error.name === 'AuthRetryableFetchError';

/** The error value behind anything an operation threw, as a message and a status. */
export function describeThrown(thrown: unknown): { name: string; message: string } {
  if (thrown instanceof Error) return { name: thrown.name, message: thrown.message };
  return { name: 'Error', message: String(thrown) };
}
