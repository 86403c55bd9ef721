import routeTable from '../routes.json';

/**
 * The screen names of the route table's local routes. JSON gives TypeScript no literal types, so
 * the list is written here and a test holds it equal to routes.json.
 */
export const SCREEN_NAMES = [
  'SplashScreen',
  'AppEntryPage',
  'LoginPage',
  'SelectProfilePage',
  'AuthCallbackPage',
  'ForgotPasswordPage',
  'ResetPasswordPage',
  'RegisterPage',
  'BusinessRegisterPage',
  'SupplierRegisterPage',
  'OnboardingPage',
] as const;

export type ScreenName = (typeof SCREEN_NAMES)[number];

/** What a path shows: one of the client's own screens, the bridge page, or the not-found screen. */
export type RouteMatch =
  | { kind: 'local'; screen: ScreenName; path: string }
  | { kind: 'bridged'; path: string }
  | { kind: 'notFound'; path: string };

const local = routeTable.local as Record<string, ScreenName>;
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
