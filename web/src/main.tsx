import { render } from 'preact';
import { App } from './App';
import { startRouter } from './router';
import { ThemeProvider } from './ui/ThemeProvider';
import { Toaster } from './ui/Toaster';
import { startMotionClock } from './ui/motion-clock';

const root = document.getElementById('app');
// Not-found documents carry their screen (and its nonce-bearing style) in the markup; re-rendering
// would drop the nonce and the style with it.
if (root && !root.hasAttribute('data-not-found')) {
  startRouter();
  startMotionClock();
  render(
    <ThemeProvider>
      <App />
      <Toaster />
    </ThemeProvider>,
    root,
  );
}
