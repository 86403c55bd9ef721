// Test doubles for the facilities the backend client runs on: a recording fetch, a Web Locks
// stand-in, and helpers that build the client and stored sessions.
import { BackendClient } from '../../src/backend/client';
import { clientConfig } from '../../src/backend/client-config';
import type { LockFacility } from '../../src/backend/lock';
import type { AuthSession } from '../../src/backend/records';

export const BASE_URL = 'https://abcdefghijklmnop.supabase.co';
export const KEY = 'test-public-key';
export const STORAGE_KEY = 'sb-abcdefghijklmnop-auth-token';
export const CLIENT_INFO = 'mercavo-desktop/1.0.0';

/** A request as the fake fetch saw it. */
export interface Recorded {
  method: string;
  path: string;
  /** The query exactly as encoded, with its "?" (empty when none). */
  query: string;
  headers: Record<string, string>;
  /** JSON bodies parsed, form bodies as their entries, else the text. */
  body: unknown;
}

export type Reply =
  | { status?: number; json?: unknown; text?: string; headers?: Record<string, string> }
  | { networkError: string };

type Route = { method: string; path: string; replies: Array<Reply | (() => Promise<Reply>)> };

function recordBody(body: RequestInit['body']): unknown {
  if (body === undefined || body === null) return undefined;
  if (body instanceof FormData) return [...body.entries()];
  const text = String(body);
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

/**
 * Fetch that records every request and answers from per-route queues. A route's last reply
 * repeats; a reply may be a function returning a promise, to hold an answer back.
 */
export class FakeFetch {
  readonly calls: Recorded[] = [];
  /** Clock reading (Date.now) at each call, in call order. */
  readonly times: number[] = [];
  private readonly routes: Route[] = [];

  on(method: string, path: string, ...replies: Array<Reply | (() => Promise<Reply>)>): this {
    this.routes.unshift({ method, path, replies });
    return this;
  }

  callsTo(method: string, path: string): Recorded[] {
    return this.calls.filter((c) => c.method === method && c.path === path);
  }

  readonly fn = async (input: string, init: RequestInit): Promise<Response> => {
    const url = new URL(input);
    const method = init.method ?? 'GET';
    const entries = [...new Headers(init.headers).entries()].map(([name, value]) => [name.toLowerCase(), value]);
    const headers = Object.fromEntries(entries) as Record<string, string>;
    this.calls.push({ method, path: url.pathname, query: url.search, headers, body: recordBody(init.body) });
    this.times.push(Date.now());
    const route = this.routes.find((r) => r.method === method && r.path === url.pathname);
    if (!route) return new Response('{"message":"no route in fake"}', { status: 599 });
    const next = route.replies.length > 1 ? route.replies.shift() : route.replies[0];
    const reply = typeof next === 'function' ? await next() : (next ?? {});
    if ('networkError' in reply) throw new TypeError(reply.networkError);
    const body = reply.text ?? (reply.json === undefined ? '' : JSON.stringify(reply.json));
    return new Response(body === '' ? null : body, { status: reply.status ?? 200, headers: reply.headers });
  };
}

/** A promise with its resolver, to hold a reply back until the test releases it. */
export function deferred<T>(): { promise: Promise<T>; resolve: (value: T) => void } {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

/** Web Locks stand-in: exclusive locks by name, waiters in order, `ifAvailable` and `signal`. */
export class FakeLocks implements LockFacility {
  readonly requests: Array<{ name: string; ifAvailable: boolean }> = [];
  private readonly held = new Set<string>();
  private readonly waiters = new Map<string, Array<() => void>>();

  /** Another page takes the lock; returns its release. */
  holdElsewhere(name: string): () => void {
    let release!: () => void;
    void this.request(name, { mode: 'exclusive' }, () => new Promise<void>((r) => (release = r)));
    return () => release();
  }

  async request<T>(name: string, options: LockOptions, callback: (lock: Lock | null) => Promise<T> | T): Promise<T> {
    this.requests.push({ name, ifAvailable: options.ifAvailable === true });
    if (this.held.has(name)) {
      if (options.ifAvailable) return callback(null);
      await this.wait(name, options.signal);
    }
    this.held.add(name);
    try {
      return await callback({ name, mode: 'exclusive' } as Lock);
    } finally {
      const next = this.waiters.get(name)?.shift();
      if (next) next();
      else this.held.delete(name);
    }
  }

  private wait(name: string, signal: AbortSignal | undefined): Promise<void> {
    return new Promise<void>((resolve, reject) => {
      const queue = this.waiters.get(name) ?? [];
      this.waiters.set(name, queue);
      queue.push(resolve);
      signal?.addEventListener('abort', () => {
        const index = queue.indexOf(resolve);
        if (index < 0) return; // already granted
        queue.splice(index, 1);
        reject(new DOMException('The request was aborted.', 'AbortError'));
      });
    });
  }
}

export const USER = { id: 'user-1', email: 'ana@example.com', user_metadata: { full_name: 'Ana Pérez' } };

/** A session record with `secondsLeft` of life from the (possibly faked) clock. */
export function sessionWith(secondsLeft: number, suffix = '1'): AuthSession {
  return {
    access_token: `access-${suffix}`,
    refresh_token: `refresh-${suffix}`,
    expires_in: 3600,
    expires_at: Math.round(Date.now() / 1000) + secondsLeft,
    token_type: 'bearer',
    user: USER,
  };
}

/** What the token endpoint answers for a new session. */
export const tokenAnswer = (suffix: string) => ({
  access_token: `access-${suffix}`,
  refresh_token: `refresh-${suffix}`,
  expires_in: 3600,
  token_type: 'bearer',
  user: USER,
});

export function storeSession(value: unknown): void {
  localStorage.setItem(STORAGE_KEY, typeof value === 'string' ? value : JSON.stringify(value));
}

export function storedSession(): AuthSession | null {
  const text = localStorage.getItem(STORAGE_KEY);
  return text === null ? null : (JSON.parse(text) as AuthSession);
}

/** A token whose payload is `payload` (unsigned; the client only reads it). */
export function jwt(payload: object): string {
  const b64 = (o: object) => btoa(JSON.stringify(o)).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  return `${b64({ alg: 'HS256', typ: 'JWT' })}.${b64(payload)}.signature`;
}

const built: BackendClient[] = [];

/** A fresh client on the fakes (happy-dom's local storage); stopped by `stopClients`. */
export function makeClient(fetch: FakeFetch, locks: FakeLocks | null = new FakeLocks()): BackendClient {
  const client = new BackendClient(clientConfig(BASE_URL, KEY), { fetchFn: fetch.fn, locks, storage: localStorage });
  built.push(client);
  return client;
}

export function stopClients(): void {
  for (const client of built.splice(0)) client.auth.stopAutoRefresh();
}

/** Headers of a database request (signed out unless a token is given). */
export function restHeaders(method: string, token = KEY): Record<string, string> {
  const read = method === 'GET' || method === 'HEAD';
  const profile: Record<string, string> = read
    ? { 'accept-profile': 'public' }
    : { 'content-profile': 'public', 'content-type': 'application/json' };
  return { apikey: KEY, authorization: `Bearer ${token}`, 'x-client-info': CLIENT_INFO, ...profile };
}
