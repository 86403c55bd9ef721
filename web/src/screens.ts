import type { ComponentType } from 'preact';
import { LoginPage } from './auth/LoginPage';
import { AppEntryPage } from './pages/AppEntryPage';
import { PlaceholderPage } from './pages/PlaceholderPage';
import { SplashScreen } from './pages/SplashScreen';
import { BusinessRegisterPage } from './registration/BusinessRegisterPage';
import { RegisterPage } from './registration/RegisterPage';
import { SupplierRegisterPage } from './registration/SupplierRegisterPage';
import type { ScreenName } from './routes';

/**
 * The component of every screen the route table names: a missing or misspelt name does not
 * compile. A screen not built yet shows the placeholder, which names its route.
 */
export const screens = {
  SplashScreen,
  AppEntryPage,
  LoginPage,
  SelectProfilePage: PlaceholderPage,
  AuthCallbackPage: PlaceholderPage,
  ForgotPasswordPage: PlaceholderPage,
  ResetPasswordPage: PlaceholderPage,
  RegisterPage,
  BusinessRegisterPage,
  SupplierRegisterPage,
  OnboardingPage: PlaceholderPage,
} satisfies Record<ScreenName, ComponentType>;
