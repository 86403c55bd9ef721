import { describe, expect, it, vi } from 'vitest';
import { SerialQueue } from '../../src/onboarding/serial-queue';

/** A promise and the function that settles it. */
function held() {
  let release = () => {};
  const promise = new Promise<void>((resolve) => (release = resolve));
  return { promise, release };
}

describe('serial queue', () => {
  it('starts each task only after the one before has settled, in the order added', async () => {
    const log: string[] = [];
    const first = held();
    const busy: boolean[] = [];
    const queue = new SerialQueue((b) => busy.push(b));
    const runs = [
      queue.add(async () => {
        log.push('start 1');
        await first.promise;
        log.push('end 1');
      }),
      ...[2, 3, 4].map((n) => queue.add(async () => void log.push(`run ${n}`))),
    ];
    await Promise.resolve();
    expect(log).toEqual(['start 1']);
    expect(queue.busy).toBe(true);
    first.release();
    await Promise.all(runs);
    expect(log).toEqual(['start 1', 'end 1', 'run 2', 'run 3', 'run 4']);
    expect(busy).toEqual([true, false]);
  });

  it('a failing task does not stop the ones behind it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const queue = new SerialQueue();
    const ran: number[] = [];
    void queue.add(async () => {
      throw new Error('boom');
    });
    await queue.add(async () => void ran.push(2));
    expect(ran).toEqual([2]);
    expect(queue.busy).toBe(false);
  });
});
