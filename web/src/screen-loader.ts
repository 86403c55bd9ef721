import type { ComponentType } from 'preact';
import { matchRoute, type RouteMatch } from './routes';
import { screens } from './screens';

/** A screen's module, loaded on demand, and the name its component is exported under. */
export interface ScreenModule {
  name: string;
  load: () => Promise<object>;
}

const bridge = () => import('./pages/RemoteWebBridgePage');
const notFound = () => import('./pages/NotFoundPage');

/** The module and export name of what a route shows. */
export function screenFor(route: RouteMatch): ScreenModule {
  if (route.kind === 'bridged') return { name: 'RemoteWebBridgePage', load: bridge };
  if (route.kind === 'notFound') return { name: 'NotFoundPage', load: notFound };
  return { name: route.screen, load: screens[route.screen] };
}

const loaded = new Map<string, ComponentType>();
const pending = new Map<string, Promise<ComponentType | null>>();

/** The component of a screen whose module has arrived, else undefined. */
export function loadedScreen(name: string): ComponentType | undefined {
  return loaded.get(name);
}

/**
 * Loads a screen's module once, however often it is asked for. Resolves to null (and says why on
 * the console) if the module cannot be loaded or lacks the component: the pages travel inside
 * the application, so that is a fault of the build, and a later call tries again.
 */
export function loadScreen({ name, load }: ScreenModule): Promise<ComponentType | null> {
  const known = loaded.get(name);
  if (known) return Promise.resolve(known);
  let loading = pending.get(name);
  if (!loading) {
    loading = load()
      .then((module) => {
        const component = (module as Record<string, unknown>)[name];
        if (typeof component !== 'function') throw new Error(`the module exports no ${name}`);
        loaded.set(name, component as ComponentType);
        return component as ComponentType;
      })
      .catch((error: unknown) => {
        console.error(`Cannot load the screen ${name}:`, error);
        return null;
      })
      .finally(() => pending.delete(name));
    pending.set(name, loading);
  }
  return loading;
}

/** Fetches the screen of an in-app path ahead of navigating there. */
export function preloadPath(path: string): void {
  void loadScreen(screenFor(matchRoute(path)));
}
