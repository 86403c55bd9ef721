import type { AuthApi } from './auth-api';
import { toAuthError } from './auth-errors';
import { isRetryableAuthError, ServiceFailure, sessionMissingError } from './errors';
import type { AuthError } from './errors';
import type { SessionLock } from './lock';
import type { AuthSession } from './records';
import type { SessionStore } from './session-store';

/** A session with less life left than this is refreshed before use. */
export const EXPIRY_MARGIN_MS = 90_000;
/** Refresh retries stop once their next wait would end this long after the first attempt. */
export const REFRESH_RETRY_WINDOW_MS = 30_000;
const FIRST_RETRY_WAIT_MS = 200;

export interface SessionRead {
  session: AuthSession | null;
  error: AuthError | null;
}

export const sleep = (ms: number): Promise<void> => new Promise((resolve) => setTimeout(resolve, ms));

/** A missing `expires_at` counts as never expiring. */
export function isDue(session: AuthSession, now = Date.now()): boolean {
  return typeof session.expires_at === 'number' && session.expires_at * 1000 - now < EXPIRY_MARGIN_MS;
}

/** The signed-in session: reading, refreshing, saving and deleting it. */
export class SessionManager {
  private refreshing: Promise<AuthSession> | null = null;

  constructor(
    readonly store: SessionStore,
    readonly lock: SessionLock,
    private readonly api: AuthApi,
  ) {}

  /** Reads the stored session, refreshing it first when it is due. The caller holds the lock. */
  async readLocked(): Promise<SessionRead> {
    const session = this.store.read();
    if (!session || !isDue(session)) return { session, error: null };
    try {
      return { session: await this.refresh(session.refresh_token), error: null };
    } catch (thrown) {
      return { session: null, error: toAuthError(thrown) };
    }
  }

  /** The stored session after restoring it as a page start does. The caller holds the lock. */
  async restoreLocked(): Promise<void> {
    const session = this.store.read();
    if (!session || !isDue(session)) return;
    // A failure was handled inside refresh: deleted when final, kept when it may pass.
    await this.refresh(session.refresh_token).catch(() => undefined);
  }

  /** Single flight: a caller arriving during a refresh shares its outcome. */
  refresh(refreshToken: string): Promise<AuthSession> {
    if (!this.refreshing) {
      this.refreshing = this.refreshAndStore(refreshToken).finally(() => {
        this.refreshing = null;
      });
    }
    return this.refreshing;
  }

  save(session: AuthSession): void {
    this.store.save(session);
  }

  remove(): void {
    this.store.remove();
  }

  private async refreshAndStore(refreshToken: string): Promise<AuthSession> {
    try {
      const session = await this.requestRefresh(refreshToken);
      this.store.save(session);
      return session;
    } catch (thrown) {
      if (!isRetryableAuthError(toAuthError(thrown))) this.store.remove();
      throw thrown;
    }
  }

  private async requestRefresh(refreshToken: string): Promise<AuthSession> {
    const startedAt = Date.now();
    for (let attempt = 0; ; attempt++) {
      try {
        const answer = await this.api.tokenGrant('refresh_token', { refresh_token: refreshToken });
        if (!answer.session) throw new ServiceFailure(sessionMissingError());
        return answer.session;
      } catch (thrown) {
        const wait = FIRST_RETRY_WAIT_MS * 2 ** attempt;
        const retryable = isRetryableAuthError(toAuthError(thrown));
        if (!retryable || Date.now() + wait - startedAt >= REFRESH_RETRY_WINDOW_MS) throw thrown;
        await sleep(wait);
      }
    }
  }
}
