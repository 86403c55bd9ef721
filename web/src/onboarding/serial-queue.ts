/**
 * Runs tasks one after another, in the order they were added, each starting only when the one
 * before it has settled. A task that fails does not stop the ones behind it.
 */
export class SerialQueue {
  private tail: Promise<void> = Promise.resolve();
  private pending = 0;

  /** `onBusy` hears true when the first task is added and false when the last one has settled. */
  constructor(private readonly onBusy: (busy: boolean) => void = () => {}) {}

  /** Queues `task`; the promise settles when it has run. */
  add(task: () => Promise<void>): Promise<void> {
    if (this.pending++ === 0) this.onBusy(true);
    const run = this.tail
      .then(task)
      .catch((thrown: unknown) => console.error('Queued task failed:', thrown))
      .finally(() => {
        if (--this.pending === 0) this.onBusy(false);
      });
    this.tail = run;
    return run;
  }

  /** True while a task runs or waits. */
  get busy(): boolean {
    return this.pending > 0;
  }
}
