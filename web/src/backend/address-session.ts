import type { AuthApi } from './auth-api';
import type { AuthSession } from './records';

/** Parameters of a page address: the fragment's, then the query's, which win on equal names. */
export function addressParams(href: string): Map<string, string> {
  const params = new Map<string, string>();
  const url = new URL(href);
  if (url.hash.startsWith('#')) {
    new URLSearchParams(url.hash.slice(1)).forEach((value, name) => params.set(name, value));
  }
  url.searchParams.forEach((value, name) => params.set(name, value));
  return params;
}

/** The session fields an e-mail link carries; the user is fetched. */
export type AddressTokens = Pick<
  AuthSession,
  'access_token' | 'refresh_token' | 'expires_in' | 'expires_at' | 'token_type' | 'provider_token' | 'provider_refresh_token'
>;

/** What the address says: no link, a link that gives no session (refused or incomplete), or its tokens. */
export type AddressSession = { kind: 'none' } | { kind: 'unusable' } | { kind: 'tokens'; fields: AddressTokens };

const REQUIRED = ['access_token', 'expires_in', 'refresh_token', 'token_type'] as const;

/**
 * Reads an e-mail link's session from address parameters. A lone `code` does not count: it needs a
 * stored code verifier, and the callback screen handles it.
 */
export function readAddressSession(params: Map<string, string>, now = Date.now()): AddressSession {
  if (!params.get('access_token') && !params.get('error_description')) return { kind: 'none' };
  if (params.has('error') || params.has('error_description') || params.has('error_code')) return { kind: 'unusable' };
  const [accessToken, expiresIn, refreshToken, tokenType] = REQUIRED.map((name) => params.get(name));
  if (!accessToken || !expiresIn || !refreshToken || !tokenType) return { kind: 'unusable' };
  const expiresInSeconds = Number.parseInt(expiresIn, 10);
  // A lifetime that is not a number would store a session that is never refreshed.
  if (!Number.isFinite(expiresInSeconds)) return { kind: 'unusable' };
  const expiresAtParam = Number.parseInt(params.get('expires_at') ?? '', 10);
  const expiresAt = Number.isFinite(expiresAtParam) ? expiresAtParam : Math.round(now / 1000) + expiresInSeconds;
  const fields: AddressTokens = {
    access_token: accessToken,
    expires_in: expiresInSeconds,
    expires_at: expiresAt,
    refresh_token: refreshToken,
    token_type: tokenType,
  };
  for (const name of ['provider_token', 'provider_refresh_token'] as const) {
    const value = params.get(name);
    if (value) fields[name] = value;
  }
  return { kind: 'tokens', fields };
}

/** The page address, where there is one (not in Node). */
export function pageLocation(): Location | undefined {
  const win = (globalThis as { window?: { location?: Location } }).window;
  return win?.location ?? undefined;
}

/**
 * Takes up a session that an e-mail link put in the page address: the user is fetched with the
 * link's token (which also proves the token), the session saved and the fragment emptied so the
 * tokens do not linger in the address. Returns whether the stored session should still be restored.
 */
export async function takeAddressSession(
  location: Location,
  api: AuthApi,
  save: (session: AuthSession) => void,
): Promise<boolean> {
  const found = readAddressSession(addressParams(location.href));
  if (found.kind === 'none') return true;
  if (found.kind !== 'tokens') return false;
  try {
    const user = await api.getUser(found.fields.access_token);
    save({ ...found.fields, user });
    location.hash = '';
  } catch (thrown) {
    console.warn('Address session not taken:', thrown);
  }
  return false;
}
