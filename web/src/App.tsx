import { location } from './router';
import { matchRoute } from './routes';
import { screenFor } from './screens';
import { NotFoundPage } from './pages/NotFoundPage';
import { RemoteWebBridgePage } from './pages/RemoteWebBridgePage';

/** Renders the screen of the current path. */
export function App() {
  const route = matchRoute(location.value.pathname);
  if (route.kind === 'bridged') return <RemoteWebBridgePage />;
  if (route.kind === 'notFound') return <NotFoundPage />;
  const Screen = screenFor(route.screen);
  return <Screen />;
}
