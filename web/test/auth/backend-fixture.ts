// Runs the auth modules on a real backend client whose fetch is the recording fake: the page's
// shared client (createClient) is swapped for one built on the fake in each test.
import { afterEach, vi } from 'vitest';
import type { BackendClient } from '../../src/backend/client';
import { FakeFetch, makeClient, stopClients } from '../backend/fakes';

let current: BackendClient | undefined;

vi.mock('../../src/backend/client', async (original) => ({
  ...(await original<typeof import('../../src/backend/client')>()),
  createClient: () => {
    if (!current) throw new Error('no test client');
    return current;
  },
}));

/** A fresh fake backend; the auth modules' createClient returns a client on it. */
export function fakeBackend(): FakeFetch {
  const fetch = new FakeFetch();
  current = makeClient(fetch, null);
  return fetch;
}

afterEach(() => {
  stopClients();
  current = undefined;
  localStorage.clear();
  vi.useRealTimers();
});

/** Every cookie text the page assigns, in order. */
export function recordCookies(): string[] {
  const written: string[] = [];
  vi.spyOn(document, 'cookie', 'set').mockImplementation((text: string) => void written.push(text));
  return written;
}
