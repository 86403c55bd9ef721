/**
 * The page's own origin, where the backend's e-mail links lead back to ("mercavo://app" in the
 * window). Built from scheme and host: `location.origin` is "null" for a non-special scheme in
 * engines that follow the URL standard to the letter.
 */
export function ownOrigin(): string {
  const { protocol, host } = window.location;
  return `${protocol}//${host}`;
}

/** The authentication callback on the page's own origin, where confirmation links lead. */
export function callbackAddress(origin: string): string {
  return `${origin}/auth/callback`;
}
