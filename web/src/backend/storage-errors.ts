import { serviceMessage } from './auth-errors';
import { describeThrown, ServiceFailure } from './errors';
import type { StorageError } from './errors';
import { parseJson } from './http';
import type { HttpAnswer, TransportFailure } from './http';

type Fields = Record<string, unknown>;

/** The error a failed answer of the storage service stands for. */
export function storageAnswerError(answer: HttpAnswer): StorageError {
  const status = answer.status || 500;
  const parsed = parseJson(answer.body);
  if (typeof parsed !== 'object' || parsed === null) {
    const message = answer.statusText || `HTTP ${status} error`;
    return { name: 'StorageUnknownError', message, status, statusCode: String(status) };
  }
  const body = parsed as Fields;
  const code = body.statusCode ?? body.code;
  const statusCode = code === undefined || code === null ? String(status) : String(code);
  return { name: 'StorageApiError', message: serviceMessage(body, true), status, statusCode };
}

export const storageTransportError = (failure: TransportFailure): StorageError =>
  ({ name: 'StorageUnknownError', message: failure.message, status: 0, statusCode: '' });

/** Any thrown value as a storage error (the operation wrapper's converter). */
export function toStorageError(thrown: unknown): StorageError {
  if (thrown instanceof ServiceFailure) return thrown.error as StorageError;
  const { name, message } = describeThrown(thrown);
  return { name, message, status: 0, statusCode: '' };
}
