/** Fixed choices of the page's backend client, derived from the two build settings. */
export interface ClientConfig {
  /** Base URL, always ending in "/". */
  baseUrl: string;
  /** Public client key: sent as `apikey`, and as the bearer token when nobody is signed in. */
  key: string;
  authUrl: string;
  restUrl: string;
  storageUrl: string;
  /** Local storage key of the session; also names the session lock. */
  storageKey: string;
  persistSession: boolean;
  autoRefreshToken: boolean;
  /** Take up a session that an e-mail link put in the page address (implicit flow). */
  detectSessionInUrl: boolean;
  /** How long an operation waits for the session lock. */
  lockWaitMs: number;
}

export const LOCK_WAIT_MS = 10_000;

export function clientConfig(url: string, key: string): ClientConfig {
  const baseUrl = url.endsWith('/') ? url : `${url}/`;
  const resolve = (service: string): string => new URL(service, baseUrl).toString();
  const firstLabel = new URL(baseUrl).hostname.split('.')[0] ?? '';
  return {
    baseUrl,
    key,
    authUrl: resolve('auth/v1'),
    restUrl: resolve('rest/v1'),
    storageUrl: resolve('storage/v1'),
    storageKey: `sb-${firstLabel}-auth-token`,
    persistSession: true,
    autoRefreshToken: true,
    detectSessionInUrl: true,
    lockWaitMs: LOCK_WAIT_MS,
  };
}
