// Control characters: browsers drop tabs and line breaks from addresses, so "/<TAB>/host" would
// become "//host", another host.
const CONTROL = /[\u0000-\u001f\u007f]/;
/** A path segment "." or "..", also percent-encoded, which the address parser resolves away. */
const DOT_SEGMENT = /^(?:\.|%2e){1,2}$/i;

function hasDotSegment(path: string): boolean {
  const end = path.search(/[?#]/);
  const pathname = end === -1 ? path : path.slice(0, end);
  return pathname.split(/[/\\]/).some((segment) => DOT_SEGMENT.test(segment));
}

/**
 * The in-app path to go to after sign-in, when the one asked for is safe: it must start with a
 * single "/" (not "//" or "/\", which the address parser reads as another host), and hold no
 * control character and no "." or ".." segment (either can turn it into "//host" once the address
 * is resolved). Anything else, a full address included, counts as absent.
 */
export function safeReturnTo(value: string | null | undefined): string | null {
  if (!value || value[0] !== '/') return null;
  const second = value[1];
  if (second === '/' || second === '\\') return null;
  if (CONTROL.test(value) || hasDotSegment(value)) return null;
  return value;
}
