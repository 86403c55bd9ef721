import { location } from './router';
import { matchRoute } from './routes';
import { screens } from './screens';
import { NotFoundPage } from './pages/NotFoundPage';
import { RemoteWebBridgePage } from './pages/RemoteWebBridgePage';

/** Renders the screen of the current path. */
export function App() {
  const route = matchRoute(location.value.pathname);
  // Keyed by path: moving from one bridged route to another works out a new target.
  if (route.kind === 'bridged') return <RemoteWebBridgePage key={route.path} />;
  if (route.kind === 'notFound') return <NotFoundPage />;
  const Screen = screens[route.screen];
  return <Screen />;
}
