import type { ComponentType } from 'preact';
import { AuthCallbackPage } from './auth/AuthCallbackPage';
import { ForgotPasswordPage } from './auth/ForgotPasswordPage';
import { LoginPage } from './auth/LoginPage';
import { ResetPasswordPage } from './auth/ResetPasswordPage';
import { SelectProfilePage } from './auth/SelectProfilePage';
import { AppEntryPage } from './pages/AppEntryPage';
import { PlaceholderPage } from './pages/PlaceholderPage';
import { SplashScreen } from './pages/SplashScreen';
import type { ScreenName } from './routes';

/**
 * The component of every screen the route table names: a missing or misspelt name does not
 * compile. A screen not built yet shows the placeholder, which names its route.
 */
export const screens = {
  SplashScreen,
  AppEntryPage,
  LoginPage,
  SelectProfilePage,
  AuthCallbackPage,
  ForgotPasswordPage,
  ResetPasswordPage,
  RegisterPage: PlaceholderPage,
  BusinessRegisterPage: PlaceholderPage,
  SupplierRegisterPage: PlaceholderPage,
  OnboardingPage: PlaceholderPage,
} satisfies Record<ScreenName, ComponentType>;
