import { authError, describeThrown, LockTimeoutError, ServiceFailure, sessionMissingError } from './errors';
import type { AuthError } from './errors';
import { isRetryableStatus, parseJson } from './http';
import type { HttpAnswer, TransportFailure } from './http';

/** From this API version on, the service puts its error code in `code` instead of `error_code`. */
const CODE_FIELD_SINCE = '2024-01-01';

type Fields = Record<string, unknown>;

const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** The service's wording, in the order its answer forms put it; storage nests `error` as an object. */
export function serviceMessage(body: Fields, nestedError = false): string {
  const error = nestedError && !nonEmpty(body.error) ? (body.error as { message?: unknown } | undefined)?.message : body.error;
  return [body.msg, body.message, body.error_description, error].find(nonEmpty) ?? JSON.stringify(body);
}

function errorCode(body: Fields, headers: Headers): string | undefined {
  // YYYY-MM-DD dates order as text.
  const version = headers.get('x-supabase-api-version') ?? '';
  const dated = /^\d{4}-\d{2}-\d{2}$/.test(version) && version >= CODE_FIELD_SINCE;
  if (dated && typeof body.code === 'string') return body.code;
  return typeof body.error_code === 'string' ? body.error_code : undefined;
}

function weakPasswordReasons(body: Fields): string[] {
  const weak = body.weak_password as { reasons?: unknown } | undefined;
  const reasons = weak?.reasons;
  return Array.isArray(reasons) ? reasons.filter((r): r is string => typeof r === 'string') : [];
}

function weakPasswordError(message: string, status: number, reasons: string[]): AuthError {
  return { ...authError('AuthWeakPasswordError', message, status, 'weak_password'), reasons };
}

/** The error a failed answer of the authentication service stands for. */
export function authAnswerError(answer: HttpAnswer): AuthError {
  const status = answer.status || 500;
  const parsed = parseJson(answer.body);
  const body = typeof parsed === 'object' && parsed !== null ? (parsed as Fields) : null;
  const message = body ? serviceMessage(body) : answer.body || answer.statusText || `HTTP ${status} error`;
  if (isRetryableStatus(answer.status)) return authError('AuthRetryableFetchError', message, status);
  if (!body) return authError('AuthUnknownError', message, status);
  const code = errorCode(body, answer.headers);
  const reasons = weakPasswordReasons(body);
  if (code === 'weak_password' || (code === undefined && reasons.length > 0)) {
    return weakPasswordError(message, status, reasons);
  }
  if (code === 'session_not_found') return sessionMissingError();
  return authError('AuthApiError', message, status, code);
}

export const authTransportError = (failure: TransportFailure): AuthError =>
  authError('AuthRetryableFetchError', failure.message, 0);

/** Any thrown value as an authentication error (the operation wrapper's converter). */
export function toAuthError(thrown: unknown): AuthError {
  if (thrown instanceof ServiceFailure) return thrown.error as AuthError;
  const { name, message } = describeThrown(thrown);
  if (thrown instanceof LockTimeoutError) return authError(name, message, 0);
  return authError('AuthUnknownError', message, 0);
}
