import type { ComponentType } from 'preact';
import { LoginPage } from './auth/LoginPage';
import { AppEntryPage } from './pages/AppEntryPage';
import { PlaceholderPage } from './pages/PlaceholderPage';
import { SplashScreen } from './pages/SplashScreen';

/** Screen components by the names routes.json gives them. */
export const screens: Record<string, ComponentType> = {
  SplashScreen,
  AppEntryPage,
  LoginPage,
};

/** The component for a screen name; screens not built yet show a placeholder naming the route. */
export function screenFor(name: string): ComponentType {
  return screens[name] ?? PlaceholderPage;
}
