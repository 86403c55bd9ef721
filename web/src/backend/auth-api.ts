import { authAnswerError, authTransportError } from './auth-errors';
import { ServiceFailure, sessionOrUserMissingError } from './errors';
import { isSuccess, parseJson, send } from './http';
import type { FetchFn } from './http';
import type { AuthSession, AuthUser } from './records';

/** Date of the API behaviour this client was written against. */
export const API_VERSION = '2024-01-01';
export const CLIENT_INFO = 'mercavo-desktop/1.0.0';

export interface AuthRequest {
  query?: Record<string, string>;
  body?: object;
  /** Bearer token; the public key when absent. */
  token?: string;
}

/** A service answer split into the session it carries (if any) and its user. */
export interface SessionAnswer {
  session: AuthSession | null;
  user: AuthUser | null;
}

const nowSeconds = (): number => Math.round(Date.now() / 1000);

/** An answer with the three token fields is a session; its `user` (or, lacking one, itself) is the user. */
export function sessionAnswer(answer: unknown): SessionAnswer {
  if (typeof answer !== 'object' || answer === null) return { session: null, user: null };
  const fields = answer as Record<string, unknown>;
  const user = (fields.user ?? fields) as AuthUser;
  const isSession =
    typeof fields.access_token === 'string' && typeof fields.refresh_token === 'string' && typeof fields.expires_in === 'number';
  if (!isSession) return { session: null, user };
  const session = { ...fields } as AuthSession;
  if (typeof fields.expires_at !== 'number') session.expires_at = nowSeconds() + session.expires_in;
  return { session, user };
}

/** A session answer that must carry both a session and a user. */
export function requireSession(answer: SessionAnswer): { session: AuthSession; user: AuthUser } {
  if (!answer.session || !answer.user) throw new ServiceFailure(sessionOrUserMissingError());
  return { session: answer.session, user: answer.user };
}

/** Requests to the authentication service; failures are thrown as ServiceFailure(AuthError). */
export class AuthApi {
  constructor(
    private readonly url: string,
    private readonly key: string,
    private readonly fetchFn: FetchFn,
  ) {}

  async request(method: string, path: string, request: AuthRequest = {}): Promise<unknown> {
    const url = new URL(`${this.url}/${path}`);
    for (const [name, value] of Object.entries(request.query ?? {})) url.searchParams.set(name, value);
    const headers: Record<string, string> = {
      apikey: this.key,
      Authorization: `Bearer ${request.token ?? this.key}`,
      'X-Client-Info': CLIENT_INFO,
      'X-Supabase-Api-Version': API_VERSION,
    };
    const init: RequestInit = { method, headers };
    if (request.body !== undefined) {
      headers['Content-Type'] = 'application/json;charset=UTF-8';
      init.body = JSON.stringify(request.body);
    }
    const outcome = await send(this.fetchFn, url.toString(), init);
    if (outcome.failed) throw new ServiceFailure(authTransportError(outcome));
    if (!isSuccess(outcome)) throw new ServiceFailure(authAnswerError(outcome));
    return parseJson(outcome.body) ?? {};
  }

  async getUser(accessToken: string): Promise<AuthUser> {
    const answer = await this.request('GET', 'user', { token: accessToken });
    return (answer as { user?: AuthUser }).user ?? (answer as AuthUser);
  }

  async tokenGrant(grantType: string, body: object): Promise<SessionAnswer> {
    return sessionAnswer(await this.request('POST', 'token', { query: { grant_type: grantType }, body }));
  }
}
