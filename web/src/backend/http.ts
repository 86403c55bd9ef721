import { describeThrown } from './errors';

/** An answer of the service, with its body already read as text. */
export interface HttpAnswer {
  failed: false;
  status: number;
  statusText: string;
  headers: Headers;
  body: string;
}

/** No answer came: the request failed in transport. */
export interface TransportFailure {
  failed: true;
  status: 0;
  name: string;
  message: string;
}

export type HttpOutcome = HttpAnswer | TransportFailure;

export type FetchFn = (input: string, init: RequestInit) => Promise<Response>;

/**
 * The one place that talks to fetch. Reading the body belongs to the request: a connection that
 * drops mid-body is a transport failure like a refused one. Never throws.
 */
export async function send(fetchFn: FetchFn, url: string, init: RequestInit): Promise<HttpOutcome> {
  try {
    const response = await fetchFn(url, init);
    const body = await response.text();
    const { status, statusText, headers } = response;
    return { failed: false, status, statusText, headers, body };
  } catch (thrown) {
    return { failed: true, status: 0, ...describeThrown(thrown) };
  }
}

/** Gateway statuses that say the service itself may answer on a later try. */
const RETRYABLE_STATUSES = [502, 503, 504];

export const isRetryableStatus = (status: number): boolean =>
  status === 0 || RETRYABLE_STATUSES.includes(status);

export const isSuccess = (answer: HttpAnswer): boolean => answer.status >= 200 && answer.status < 300;

/** JSON of a body; undefined when the body is empty or not JSON. */
export function parseJson(body: string): unknown {
  if (body === '') return undefined;
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return undefined;
  }
}

/** Default fetch, looked up per call so the global can change and is never called detached. */
export const globalFetch: FetchFn = (input, init) => globalThis.fetch(input, init);
