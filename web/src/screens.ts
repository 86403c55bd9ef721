import type { ComponentType } from 'preact';
import { SCREEN_NAMES, type ScreenName } from './routes';

/** Loads the module of one screen; the module exports the component under the screen's name. */
export type ScreenLoader<N extends string = string> = () => Promise<Record<N, ComponentType>>;

/** Every screen stands in for a screen that has not been built yet: the placeholder. */
const placeholder: ScreenLoader<ScreenName> = () =>
  import('./pages/PlaceholderPage').then(({ PlaceholderPage }) => {
    const all: Partial<Record<ScreenName, ComponentType>> = {};
    for (const name of SCREEN_NAMES) all[name] = PlaceholderPage;
    return all as Record<ScreenName, ComponentType>;
  });

/**
 * The module of every screen the route table names, one line each, loaded when its route is
 * first shown: each route's document loads only the shared runtime and its own screen. A missing
 * or misspelt name, or a module that does not export the component under that name, does not
 * compile. A screen not built yet shows the placeholder, which names its route.
 */
export const screens = {
  SplashScreen: () => import('./pages/SplashScreen'),
  AppEntryPage: () => import('./pages/AppEntryPage'),
  LoginPage: () => import('./auth/LoginPage'),
  SelectProfilePage: () => import('./auth/SelectProfilePage'),
  AuthCallbackPage: () => import('./auth/AuthCallbackPage'),
  ForgotPasswordPage: () => import('./auth/ForgotPasswordPage'),
  ResetPasswordPage: () => import('./auth/ResetPasswordPage'),
  RegisterPage: () => import('./registration/RegisterPage'),
  BusinessRegisterPage: () => import('./registration/BusinessRegisterPage'),
  SupplierRegisterPage: () => import('./registration/SupplierRegisterPage'),
  OnboardingPage: () => import('./onboarding/OnboardingPage'),
} satisfies { [N in ScreenName]: ScreenLoader<N> };
