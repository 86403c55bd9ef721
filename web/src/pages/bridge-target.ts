/** Where the bridge looks for the hosted web application's origin, most preferred first. */
export interface BridgeOrigins {
  NEXT_PUBLIC_DESKTOP_WEB_ORIGIN?: string;
  NEXT_PUBLIC_APP_URL?: string;
  /** The build's web-app origin. */
  builtIn: string;
}

/** The parts of the window's address that travel to the hosted application. */
export interface BridgeAddress {
  pathname: string;
  search: string;
  hash: string;
}

/**
 * The origin to hand over to: the first non-empty candidate, trimmed, with one trailing slash
 * removed; null when that leaves nothing.
 */
export function bridgeOrigin(origins: BridgeOrigins): string | null {
  const candidates = [origins.NEXT_PUBLIC_DESKTOP_WEB_ORIGIN, origins.NEXT_PUBLIC_APP_URL, origins.builtIn];
  const chosen = candidates.find((value) => value !== undefined && value !== '') ?? '';
  const trimmed = chosen.trim();
  const origin = trimmed.endsWith('/') ? trimmed.slice(0, -1) : trimmed;
  return origin === '' ? null : origin;
}

/** Full address in the hosted application, or null when no origin can be formed. */
export function bridgeTarget(origins: BridgeOrigins, address: BridgeAddress): string | null {
  const origin = bridgeOrigin(origins);
  if (origin === null) return null;
  return origin + address.pathname + address.search + address.hash;
}
