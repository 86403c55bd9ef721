import type { SessionManager } from './session';

export const TICK_MS = 30_000;
/** A tick refreshes when this many ticks or fewer remain before the access token runs out. */
export const TICK_THRESHOLD = 3;

type Handle = ReturnType<typeof setInterval>;

/**
 * Keeps the access token fresh while the page is visible. Without a document (Node) the page
 * counts as always visible.
 */
export class RefreshTimer {
  private interval: Handle | undefined;
  private first: Handle | undefined;
  private listening = false;

  constructor(private readonly session: SessionManager) {}

  /** Starts ticking if the page is visible and follows its visibility from now on. */
  begin(): void {
    const doc = typeof document === 'undefined' ? undefined : document;
    if (doc && !this.listening) {
      doc.addEventListener('visibilitychange', this.onVisibilityChange);
      this.listening = true;
    }
    if (!doc || doc.visibilityState === 'visible') this.start();
  }

  /** Stops ticking and stops following visibility. */
  end(): void {
    this.stop();
    if (this.listening) document.removeEventListener('visibilitychange', this.onVisibilityChange);
    this.listening = false;
  }

  private readonly onVisibilityChange = (): void => {
    if (document.visibilityState === 'visible') {
      this.start();
      this.session.lock
        .run(async () => {
          if (document.visibilityState === 'visible') await this.session.restoreLocked();
        })
        .catch((thrown: unknown) => console.warn('Session restore failed:', thrown));
    } else if (document.visibilityState === 'hidden') {
      this.stop();
    }
  };

  private start(): void {
    this.stop();
    this.interval = setInterval(() => void this.tick(), TICK_MS);
    this.first = setTimeout(() => void this.tick(), 0);
    // In Node the timer must not keep the process alive.
    (this.interval as unknown as { unref?: () => void }).unref?.();
  }

  private stop(): void {
    clearInterval(this.interval);
    clearTimeout(this.first);
    this.interval = undefined;
    this.first = undefined;
  }

  /** Never waits for the lock: when another holder has it, this tick is skipped. */
  async tick(): Promise<void> {
    const now = Date.now();
    try {
      await this.session.lock.tryRun(async () => {
        const { session } = await this.session.readLocked();
        if (!session?.refresh_token || !session.expires_at) return;
        if (Math.floor((session.expires_at * 1000 - now) / TICK_MS) <= TICK_THRESHOLD) {
          await this.session.refresh(session.refresh_token);
        }
      });
    } catch (thrown) {
      console.warn('Refresh tick failed:', thrown);
    }
  }
}
