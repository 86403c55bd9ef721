import { render } from 'preact';
import { App } from './App';
import { location, startRouter } from './router';
import { screenReady } from './screens';
import { ThemeProvider } from './ui/ThemeProvider';
import { Toaster } from './ui/Toaster';

const root = document.getElementById('app');
// Not-found documents carry their screen (and its nonce-bearing style) in the markup; re-rendering
// would drop the nonce and the style with it.
if (root && !root.hasAttribute('data-not-found')) {
  startRouter();
  void screenReady(location.value.pathname).then(() =>
    render(
      <ThemeProvider>
        <App />
        <Toaster />
      </ThemeProvider>,
      root,
    ),
  );
}
