import { LockTimeoutError } from './errors';

/** The part of the Web Locks facility the session lock uses. */
export interface LockFacility {
  request<T>(name: string, options: LockOptions, callback: (lock: Lock | null) => Promise<T> | T): Promise<T>;
}

/** The origin's Web Locks facility, or undefined where there is none (Node, old engines). */
export function globalLocks(): LockFacility | undefined {
  const nav = (globalThis as { navigator?: { locks?: LockFacility } }).navigator;
  return nav?.locks ?? undefined;
}

/**
 * The origin-wide exclusive session lock. Work started while this client already holds the lock
 * does not ask for it again (that would wait for itself): it runs inside the current hold, in
 * order behind earlier such work, and the lock is released only when all of it has finished.
 */
export class SessionLock {
  private held = false;
  private nested: Promise<unknown>[] = [];

  constructor(
    readonly name: string,
    private readonly waitMs: number,
    private readonly locks: LockFacility | undefined,
  ) {}

  /** Runs `work` under the lock; throws LockTimeoutError when it is not granted in time. */
  async run<T>(work: () => Promise<T>): Promise<T> {
    if (this.held) return this.runNested(work);
    return this.acquire(() => this.hold(work));
  }

  /** Runs `work` only if the lock is free right now; otherwise skips it. */
  async tryRun(work: () => Promise<void>): Promise<void> {
    if (this.held) return;
    if (!this.locks) return this.hold(work);
    const options: LockOptions = { mode: 'exclusive', ifAvailable: true };
    return this.locks.request(this.name, options, (lock) => (lock ? this.hold(work) : undefined));
  }

  private runNested<T>(work: () => Promise<T>): Promise<T> {
    const previous = this.nested[this.nested.length - 1] ?? Promise.resolve();
    const result = previous.then(work);
    this.nested.push(result.catch(() => undefined));
    return result;
  }

  private async hold<T>(work: () => Promise<T>): Promise<T> {
    this.held = true;
    try {
      const result = work();
      await result.catch(() => undefined);
      while (this.nested.length > 0) {
        const waiting = [...this.nested];
        await Promise.all(waiting);
        this.nested.splice(0, waiting.length);
      }
      return await result;
    } finally {
      this.held = false;
    }
  }

  private async acquire<T>(work: () => Promise<T>): Promise<T> {
    if (!this.locks) return work();
    const controller = new AbortController();
    let granted = false;
    const timer = setTimeout(() => controller.abort(), this.waitMs);
    const options: LockOptions = { mode: 'exclusive', signal: controller.signal };
    try {
      return await this.locks.request(this.name, options, () => {
        granted = true;
        clearTimeout(timer);
        return work();
      });
    } catch (thrown) {
      if (!granted && controller.signal.aborted) throw new LockTimeoutError(this.name, this.waitMs);
      throw thrown;
    } finally {
      clearTimeout(timer);
    }
  }
}
