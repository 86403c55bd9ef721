import { takeAddressSession, pageLocation } from './address-session';
import { AuthApi, requireSession, sessionAnswer } from './auth-api';
import { toAuthError } from './auth-errors';
import { ServiceFailure, sessionMissingError } from './errors';
import type { AuthError } from './errors';
import { tokenExpiry } from './jwt';
import { dataOperation } from './operation';
import type { Emptied, Result } from './operation';
import type { AuthSession, AuthUser, UserMetadata } from './records';
import { RefreshTimer } from './refresh-timer';
import { SessionManager } from './session';

export type AuthResult<D> = Result<D, AuthError>;
export type UserAndSession = { user: AuthUser; session: AuthSession };
export type UserAndMaybeSession = { user: AuthUser | null; session: AuthSession | null };

export interface Credentials {
  email: string;
  password: string;
}
export interface SignUpOptions {
  /** User metadata stored with the account. */
  data?: UserMetadata;
  /** Where the confirmation link leads. */
  emailRedirectTo?: string;
}
export interface SignUpCredentials extends Credentials {
  options?: SignUpOptions;
}
/** What `resend` mails again: the confirmation of a sign-up. */
export interface ResendParams {
  type: 'signup';
  email: string;
  options?: { emailRedirectTo?: string };
}
export type EmailOtpType = 'email' | 'signup' | 'invite' | 'magiclink' | 'recovery' | 'email_change';

export interface AuthClientParts {
  api: AuthApi;
  session: SessionManager;
  autoRefreshToken: boolean;
  detectSessionInUrl: boolean;
}

const NO_SECURITY_TOKEN = {};
const NO_CODE_CHALLENGE = { code_challenge: null, code_challenge_method: null };
const bothNull = { user: null, session: null } as const;

/** Accepts both `(email, password)` and `({ email, password })`. */
function credentials(first: string | Credentials, password?: string): Credentials {
  return typeof first === 'string' ? { email: first, password: password ?? '' } : first;
}

/** Authentication operations and the life of the signed-in session. */
export class AuthClient {
  private readonly api: AuthApi;
  private readonly session: SessionManager;
  private readonly timer: RefreshTimer | undefined;
  /** Settles when start-up (address session, restore) is over; every operation waits for it. */
  readonly ready: Promise<void>;

  constructor(parts: AuthClientParts) {
    this.api = parts.api;
    this.session = parts.session;
    this.timer = parts.autoRefreshToken ? new RefreshTimer(this.session) : undefined;
    this.ready = this.initialize(parts.detectSessionInUrl);
  }

  signInWithPassword(email: string | Credentials, password?: string): Promise<AuthResult<UserAndSession>> {
    const creds = credentials(email, password);
    return this.lockedOperation(bothNull, async () => {
      const body = { ...creds, gotrue_meta_security: NO_SECURITY_TOKEN };
      const found = requireSession(await this.api.tokenGrant('password', body));
      this.session.save(found.session);
      return found;
    });
  }

  signUp(
    email: string | SignUpCredentials,
    password?: string,
    options?: SignUpOptions,
  ): Promise<AuthResult<UserAndMaybeSession>> {
    const creds = credentials(email, password);
    const opts = (typeof email === 'string' ? options : email.options) ?? {};
    const query: Record<string, string> = opts.emailRedirectTo ? { redirect_to: opts.emailRedirectTo } : {};
    const body = { ...creds, data: opts.data ?? {}, gotrue_meta_security: NO_SECURITY_TOKEN, ...NO_CODE_CHALLENGE };
    return this.lockedOperation(bothNull, async () => {
      try {
        const answer = sessionAnswer(await this.api.request('POST', 'signup', { query, body }));
        if (answer.session) this.session.save(answer.session);
        return answer;
      } catch (thrown) {
        this.session.store.removeCodeVerifier();
        throw thrown;
      }
    });
  }

  /** The signed-in user as the service knows it; no request when signed out. */
  getUser(): Promise<AuthResult<{ user: AuthUser }>> {
    return this.lockedOperation({ user: null }, async () => {
      const session = await this.requireStoredSession();
      try {
        return { user: await this.api.getUser(session.access_token) };
      } catch (thrown) {
        if (toAuthError(thrown).name === 'AuthSessionMissingError') this.session.remove();
        throw thrown;
      }
    });
  }

  /** The stored session, refreshed first when it is about to run out; null when signed out. */
  getSession(): Promise<AuthResult<{ session: AuthSession | null }>> {
    return this.lockedOperation({ session: null }, async () => {
      const { session, error } = await this.session.readLocked();
      if (error) throw new ServiceFailure(error);
      return { session };
    });
  }

  setSession(tokens: { access_token: string; refresh_token: string }): Promise<AuthResult<UserAndSession>> {
    return this.lockedOperation(bothNull, async () => {
      if (!tokens.access_token || !tokens.refresh_token) throw new ServiceFailure(sessionMissingError());
      const nowSeconds = Date.now() / 1000;
      const exp = tokenExpiry(tokens.access_token);
      if (exp === null || exp <= nowSeconds) {
        const session = await this.session.refresh(tokens.refresh_token);
        return { session, user: session.user };
      }
      const user = await this.api.getUser(tokens.access_token);
      const expiresIn = Math.round(exp - nowSeconds);
      const session: AuthSession = { ...tokens, user, token_type: 'bearer', expires_at: exp, expires_in: expiresIn };
      this.session.save(session);
      return { session, user };
    });
  }

  verifyOtp(params: { token_hash: string; type: EmailOtpType }): Promise<AuthResult<UserAndMaybeSession>> {
    const body = { token_hash: params.token_hash, type: params.type, gotrue_meta_security: NO_SECURITY_TOKEN };
    return this.lockedOperation(bothNull, async () => {
      const answer = sessionAnswer(await this.api.request('POST', 'verify', { body }));
      if (answer.session) this.session.save(answer.session);
      return answer;
    });
  }

  /** This client never stores a code verifier, so the request usually carries "". */
  exchangeCodeForSession(code: string): Promise<AuthResult<UserAndSession>> {
    return this.lockedOperation(bothNull, async () => {
      const body = { auth_code: code, code_verifier: this.session.store.codeVerifier() };
      try {
        const found = requireSession(await this.api.tokenGrant('pkce', body));
        this.session.save(found.session);
        return found;
      } finally {
        this.session.store.removeCodeVerifier();
      }
    });
  }

  /** Touches no session, so it takes no lock. */
  resetPasswordForEmail(email: string, options: { redirectTo?: string } = {}): Promise<Result<object, AuthError, null>> {
    const query: Record<string, string> = options.redirectTo ? { redirect_to: options.redirectTo } : {};
    const body = { email, ...NO_CODE_CHALLENGE, gotrue_meta_security: NO_SECURITY_TOKEN };
    const send = async (): Promise<object> => {
      await this.ready;
      await this.api.request('POST', 'recover', { query, body });
      return {};
    };
    return dataOperation<object, AuthError, null>(send, null, toAuthError);
  }

  /** Sends the sign-up confirmation mail again. Touches no session, so it takes no lock. */
  resend(params: ResendParams): Promise<AuthResult<{ user: null; session: null }>> {
    const redirectTo = params.options?.emailRedirectTo;
    const query: Record<string, string> = redirectTo ? { redirect_to: redirectTo } : {};
    const body = { email: params.email, type: params.type, gotrue_meta_security: NO_SECURITY_TOKEN };
    const send = async () => {
      await this.ready;
      await this.api.request('POST', 'resend', { query, body });
      return { user: null, session: null };
    };
    return dataOperation(send, { user: null, session: null }, toAuthError);
  }

  updateUser(attributes: { password: string }): Promise<AuthResult<{ user: AuthUser }>> {
    return this.lockedOperation({ user: null }, async () => {
      const session = await this.requireStoredSession();
      const body = { password: attributes.password, ...NO_CODE_CHALLENGE };
      const answer = await this.api.request('PUT', 'user', { body, token: session.access_token });
      const user = ((answer as { user?: AuthUser }).user ?? answer) as AuthUser;
      this.session.save({ ...session, user });
      return { user };
    });
  }

  /** The bearer token for database and storage requests: the session's, or null when signed out. */
  async accessToken(): Promise<string | null> {
    const { session } = await this.locked(() => this.session.readLocked());
    return session?.access_token ?? null;
  }

  /** Stops the refresh timer and its visibility listener (tests, and Node hosts that finish). */
  stopAutoRefresh(): void {
    this.timer?.end();
  }

  /** Waits for start-up, takes the session lock, and returns the outcome as a result. */
  private lockedOperation<D>(emptied: Emptied<D>, work: () => Promise<D>): Promise<AuthResult<D>> {
    return dataOperation(() => this.locked(work), emptied, toAuthError);
  }

  private async locked<T>(work: () => Promise<T>): Promise<T> {
    await this.ready;
    return this.session.lock.run(work);
  }

  private async requireStoredSession(): Promise<AuthSession> {
    const { session, error } = await this.session.readLocked();
    if (error) throw new ServiceFailure(error);
    if (!session) throw new ServiceFailure(sessionMissingError());
    return session;
  }

  private async initialize(detectSessionInUrl: boolean): Promise<void> {
    try {
      await this.session.lock.run(async () => {
        const location = detectSessionInUrl ? pageLocation() : undefined;
        const restore = location ? await takeAddressSession(location, this.api, (s) => this.session.save(s)) : true;
        if (restore) await this.session.restoreLocked();
      });
    } catch (thrown) {
      console.warn('Session start-up failed:', thrown);
    }
    this.timer?.begin();
  }
}
