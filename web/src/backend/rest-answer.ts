import type { RestError } from './errors';
import { describeThrown } from './errors';
import { isSuccess, parseJson } from './http';
import type { HttpAnswer } from './http';

/** Outcome of a database request; `count` is null as no request asks for one. */
export type RestResult<T> =
  | { data: T; error: null; status: number; statusText: string; count: number | null }
  | { data: null; error: RestError; status: number; statusText: string; count: number | null };

/** How many rows the caller wants back: all, exactly one, or zero or one. */
export type RowMode = 'many' | 'single' | 'maybe';

const success = <T>(data: T, status: number, statusText: string): RestResult<T> =>
  ({ data, error: null, status, statusText, count: null });

const failure = <T>(error: RestError, status: number, statusText: string): RestResult<T> =>
  ({ data: null, error, status, statusText, count: null });

const plainError = (message: string, code = ''): RestError => ({ message, details: '', hint: '', code });

export function multipleRowsError(count: number): RestError {
  return {
    code: 'PGRST116',
    message: 'JSON object requested, multiple (or no) rows returned',
    details: `Results contain ${count} rows, application/vnd.pgrst.object+json requires 1 row`,
    hint: null,
  };
}

/** No answer came (a transport failure, a lock timeout): status 0 and the failure's name and message. */
export function noAnswerResult<T>(failure_: { name: string; message: string }): RestResult<T> {
  return failure(plainError(`${failure_.name}: ${failure_.message}`), 0, '');
}

export const thrownResult = <T>(thrown: unknown): RestResult<T> => noAnswerResult<T>(describeThrown(thrown));

function successResult<T>(answer: HttpAnswer, method: string, mode: RowMode): RestResult<T> {
  const { status, statusText, body } = answer;
  const data = method === 'HEAD' || body === '' ? null : parseJson(body);
  // Reading a stray page (a proxy's, say) as "no rows" could make a screen create a duplicate.
  if (data === undefined) return failure(plainError('Answer is not JSON'), status, statusText);
  // A read under maybeSingle asks for a list and reduces it here, so that no row is not an error.
  if (mode === 'maybe' && method === 'GET' && Array.isArray(data)) {
    if (data.length > 1) return failure(multipleRowsError(data.length), 406, 'Not Acceptable');
    return success((data[0] ?? null) as T, status, statusText);
  }
  return success(data as T, status, statusText);
}

function failedResult<T>(answer: HttpAnswer, mode: RowMode): RestResult<T> {
  const { status, statusText, body } = answer;
  if (status === 404 && body === '') return success(null as T, 204, 'No Content');
  const parsed = parseJson(body);
  if (status === 404 && Array.isArray(parsed)) return success([] as T, 200, 'OK');
  const error =
    typeof parsed === 'object' && parsed !== null ? (parsed as RestError) : plainError(body);
  if (mode === 'maybe' && typeof error.details === 'string' && error.details.includes('0 rows')) {
    return success(null as T, 200, 'OK');
  }
  return failure(error, status, statusText);
}

/** The result an answer of the database REST interface stands for. */
export function restAnswerResult<T>(answer: HttpAnswer, method: string, mode: RowMode): RestResult<T> {
  return isSuccess(answer) ? successResult<T>(answer, method, mode) : failedResult<T>(answer, mode);
}
