/**
 * The in-app path to go to after sign-in, when the one asked for is safe: it must start with a
 * single "/" (not "//" or "/\", which the address parser reads as another host). Anything else,
 * a full address included, counts as absent.
 */
export function safeReturnTo(value: string | null | undefined): string | null {
  if (!value || value[0] !== '/') return null;
  const second = value[1];
  return second === '/' || second === '\\' ? null : value;
}
