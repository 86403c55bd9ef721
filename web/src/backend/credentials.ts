import { CLIENT_INFO } from './auth-api';
import { send } from './http';
import type { FetchFn, HttpOutcome } from './http';

/** What database and storage requests need from the rest of the client. */
export interface ServiceDeps {
  key: string;
  fetchFn: FetchFn;
  /** Reads the session (refreshing it when due); null when signed out. Throws on a lock timeout. */
  accessToken: () => Promise<string | null>;
}

/**
 * Sends a database or storage request with the credentials of the moment: the session is read
 * once per request, and a header the caller already set is kept.
 */
export async function sendWithCredentials(
  deps: ServiceDeps,
  url: string,
  method: string,
  headers: Headers,
  body?: BodyInit,
): Promise<HttpOutcome> {
  const token = await deps.accessToken();
  if (!headers.has('apikey')) headers.set('apikey', deps.key);
  if (!headers.has('Authorization')) headers.set('Authorization', `Bearer ${token ?? deps.key}`);
  if (!headers.has('X-Client-Info')) headers.set('X-Client-Info', CLIENT_INFO);
  const init: RequestInit = { method, headers };
  if (body !== undefined) init.body = body;
  return send(deps.fetchFn, url, init);
}
