import type { AuthSession } from './records';

/** The subset of the Web Storage interface the session needs. */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** In-memory stand-in for the life of the page, used when local storage cannot be written. */
export function memoryStore(): KeyValueStore {
  const items = new Map<string, string>();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}

/** Local storage when a test write and removal succeed (private modes and Node fail it), else memory. */
export function chooseStore(candidate: KeyValueStore | undefined = globalLocalStorage()): KeyValueStore {
  if (!candidate) return memoryStore();
  const probe = `storage-probe-${Math.random().toString(36).slice(2)}`;
  try {
    candidate.setItem(probe, probe);
    candidate.removeItem(probe);
    return candidate;
  } catch {
    return memoryStore();
  }
}

function globalLocalStorage(): KeyValueStore | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined; // reading the property itself throws where storage is blocked
  }
}

const isToken = (value: unknown): value is string => typeof value === 'string' && value !== '';

/**
 * A stored value counts as a session only with the three fields the refresh logic needs, each of
 * its type: the two tokens as non-empty text, `expires_at` as a number. Anything else (a value
 * written by another version, or by hand) would be sent as a token or break the expiry sums.
 */
export function isValidSession(value: unknown): value is AuthSession {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const { access_token, refresh_token, expires_at } = value as Record<string, unknown>;
  return isToken(access_token) && isToken(refresh_token) && typeof expires_at === 'number' && Number.isFinite(expires_at);
}

function parse(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

/** The three entries of the session under one storage key. */
export class SessionStore {
  readonly verifierKey: string;
  readonly userKey: string;

  constructor(
    readonly key: string,
    private readonly store: KeyValueStore,
  ) {
    this.verifierKey = `${key}-code-verifier`;
    this.userKey = `${key}-user`;
  }

  /** The stored session; an unusable stored value is deleted and reads as none. */
  read(): AuthSession | null {
    const value = parse(this.store.getItem(this.key));
    if (value === null) return null;
    if (isValidSession(value)) return value;
    this.remove();
    return null;
  }

  save(session: AuthSession): void {
    this.store.removeItem(this.verifierKey);
    this.store.setItem(this.key, JSON.stringify(session));
  }

  remove(): void {
    this.store.removeItem(this.key);
    this.store.removeItem(this.verifierKey);
    this.store.removeItem(this.userKey);
  }

  /** The stored code verifier, "" when there is none. */
  codeVerifier(): string {
    const value = parse(this.store.getItem(this.verifierKey));
    return typeof value === 'string' ? value : '';
  }

  removeCodeVerifier(): void {
    this.store.removeItem(this.verifierKey);
  }
}
