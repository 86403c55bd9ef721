import type { ComponentType } from 'preact';
import { PlaceholderPage } from './pages/PlaceholderPage';

/** Screen components by the names routes.json gives them. */
export const screens: Record<string, ComponentType> = {};

/** The component for a screen name; screens not built yet show a placeholder naming the route. */
export function screenFor(name: string): ComponentType {
  return screens[name] ?? PlaceholderPage;
}
