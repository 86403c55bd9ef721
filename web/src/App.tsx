import type { VNode } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { location } from './router';
import { matchRoute } from './routes';
import { loadedScreen, loadScreen, screenFor } from './screen-loader';

/**
 * Renders the screen of the current path. A screen whose module has not arrived yet leaves the
 * previous one in place, so in-app navigation never shows an empty page in between.
 */
export function App() {
  const route = matchRoute(location.value.pathname);
  const screen = screenFor(route);
  const Screen = loadedScreen(screen.name);
  const shown = useRef<VNode | null>(null);
  const [, arrived] = useState(0);

  // Asked for while rendering, not from an effect: effects wait for a frame, a module need not.
  // Asking again while it loads is free; a late arrival only renders the current path again.
  if (!Screen) void loadScreen(screen).then((component) => component && arrived((n) => n + 1));

  // Keyed by path on bridged routes: moving from one to another works out a new target.
  if (Screen) shown.current = <Screen key={route.kind === 'bridged' ? route.path : screen.name} />;
  return shown.current;
}
