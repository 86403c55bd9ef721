import routeTable from '../routes.json';

/** What a path shows: one of the client's own screens, the bridge page, or the not-found screen. */
export type RouteMatch =
  | { kind: 'local'; screen: string; path: string }
  | { kind: 'bridged'; path: string }
  | { kind: 'notFound'; path: string };

const local: Record<string, string> = routeTable.local;
const bridged = new Set<string>(routeTable.bridged);

/**
 * Canonical form of an in-app path: a trailing "/" on paths without a file extension, none on paths
 * with one ("/login" → "/login/", "/404.html" stays).
 */
export function canonicalPath(pathname: string): string {
  const last = pathname.slice(pathname.lastIndexOf('/') + 1);
  if (last.includes('.')) return pathname.replace(/\/+$/, '') || '/';
  return pathname.endsWith('/') ? pathname : `${pathname}/`;
}

/** Looks a path up in the route table. */
export function matchRoute(pathname: string): RouteMatch {
  const path = canonicalPath(pathname);
  const screen = local[path];
  if (screen) return { kind: 'local', screen, path };
  if (bridged.has(path)) return { kind: 'bridged', path };
  return { kind: 'notFound', path };
}
