import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SessionLock } from '../../src/backend/lock';
import { FakeFetch, FakeLocks, STORAGE_KEY, USER, deferred, makeClient, sessionWith, stopClients, storeSession } from './fakes';
import type { Reply } from './fakes';

const NAME = `lock:${STORAGE_KEY}`;

describe('session lock', () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => {
    stopClients();
    localStorage.clear();
    vi.useRealTimers();
  });

  it('held elsewhere past 10 s: operations fail cleanly and no request goes out', async () => {
    storeSession(sessionWith(3600));
    const fetch = new FakeFetch();
    const locks = new FakeLocks();
    const client = makeClient(fetch, locks);
    await client.auth.ready;
    const release = locks.holdElsewhere(NAME);
    const session = client.auth.getSession();
    const rows = Promise.resolve(client.from('app_users').select('id')); // builders send when awaited
    await vi.advanceTimersByTimeAsync(9_999);
    let settled = false;
    void session.then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await session).toMatchObject({ data: { session: null }, error: { name: 'LockTimeoutError', status: 0 } });
    expect(await rows).toMatchObject({ data: null, status: 0, error: { code: '' } });
    expect((await rows).error?.message).toMatch(/^LockTimeoutError: .*lock/);
    expect(fetch.calls).toEqual([]);
    release();
    expect((await client.auth.getSession()).data.session?.access_token).toBe('access-1');
  });

  it('work started by the holder runs inside its hold, without asking for the lock again', async () => {
    const locks = new FakeLocks();
    const lock = new SessionLock(NAME, 10_000, locks);
    const result = await lock.run(async () => `outer+${await lock.run(async () => 'inner')}`);
    expect(result).toBe('outer+inner');
    expect(locks.requests).toHaveLength(1);
  });

  it('nested work runs in order and the lock is released only after it', async () => {
    const locks = new FakeLocks();
    const page = new SessionLock(NAME, 10_000, locks);
    const otherPage = new SessionLock(NAME, 10_000, locks);
    const order: string[] = [];
    const slow = deferred<void>();
    let nested: Promise<unknown> = Promise.resolve();
    const holder = page.run(async () => {
      nested = Promise.all([
        page.run(async () => {
          await slow.promise;
          order.push('a');
        }),
        page.run(async () => void order.push('b')),
      ]);
      order.push('holder');
    });
    const other = otherPage.run(async () => void order.push('other page'));
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(['holder']);
    slow.resolve();
    await Promise.all([holder, nested, other]);
    expect(order).toEqual(['holder', 'a', 'b', 'other page']);
  });

  it('an operation started while another holds the lock does not wait for it', async () => {
    storeSession(sessionWith(3600));
    const answer = deferred<Reply>();
    const fetch = new FakeFetch().on('GET', '/auth/v1/user', () => answer.promise);
    const locks = new FakeLocks();
    const client = makeClient(fetch, locks);
    await client.auth.ready;
    const user = client.auth.getUser();
    await vi.advanceTimersByTimeAsync(0);
    const { data } = await client.auth.getSession();
    expect(data.session?.access_token).toBe('access-1');
    answer.resolve({ json: USER });
    expect((await user).data.user).toEqual(USER);
  });

  it('without a lock facility operations still run', async () => {
    const lock = new SessionLock(NAME, 10_000, undefined);
    expect(await lock.run(async () => lock.run(async () => 42))).toBe(42);
    let ran = false;
    await lock.tryRun(async () => void (ran = true));
    expect(ran).toBe(true);
  });
});
