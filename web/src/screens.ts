import type { ComponentType } from 'preact';
import { lazyComponent } from './lazy-component';
import { PlaceholderPage } from './pages/PlaceholderPage';
import { matchRoute, type ScreenName } from './routes';

/**
 * The component of every screen the route table names: a missing or misspelt name does not
 * compile. A screen not built yet shows the placeholder, which names its route. Each built screen is
 * its own chunk, loaded on first use: a route carries the shared runtime and its own screen only
 * (the page build preloads that chunk in the route's document).
 */
export const screens = {
  SplashScreen: lazyComponent(() => import('./pages/SplashScreen').then((m) => m.SplashScreen)),
  AppEntryPage: lazyComponent(() => import('./pages/AppEntryPage').then((m) => m.AppEntryPage)),
  LoginPage: lazyComponent(() => import('./auth/LoginPage').then((m) => m.LoginPage)),
  SelectProfilePage: PlaceholderPage,
  AuthCallbackPage: PlaceholderPage,
  ForgotPasswordPage: PlaceholderPage,
  ResetPasswordPage: PlaceholderPage,
  RegisterPage: PlaceholderPage,
  BusinessRegisterPage: PlaceholderPage,
  SupplierRegisterPage: PlaceholderPage,
  OnboardingPage: lazyComponent(() => import('./onboarding/OnboardingPage').then((m) => m.OnboardingPage)),
} satisfies Record<ScreenName, ComponentType>;

/**
 * Settles once the screen of `pathname` can draw at once: its chunk is in (or failed, which the
 * screen reports itself). The first render waits for it, so a screen never starts as a blank frame.
 */
export function screenReady(pathname: string): Promise<unknown> {
  const route = matchRoute(pathname);
  const screen = route.kind === 'local' ? screens[route.screen] : null;
  if (!screen || !('preload' in screen)) return Promise.resolve();
  return screen.preload().catch(() => null);
}
