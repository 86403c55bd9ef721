import { signal } from '@preact/signals';
import { canonicalPath } from './routes';

/** The current in-app location; screens re-render when it changes. */
export const location = signal(currentLocation());

function currentLocation() {
  const { pathname, search, hash } = window.location;
  return { pathname: canonicalPath(pathname), search, hash };
}

function canonicalHref(href: string): string {
  const url = new URL(href, window.location.href);
  return `${canonicalPath(url.pathname)}${url.search}${url.hash}`;
}

/** In-app navigation through the History API: adds an entry unless `replace` is set. */
export function navigate(href: string, options: { replace?: boolean } = {}): void {
  const target = canonicalHref(href);
  if (options.replace) window.history.replaceState(null, '', target);
  else window.history.pushState(null, '', target);
  location.value = currentLocation();
  window.scrollTo(0, 0);
}

/** Keeps `location` in step with back/forward and puts the address in canonical form. */
export function startRouter(): void {
  const canonical = canonicalHref(window.location.href);
  const { pathname, search, hash } = window.location;
  if (canonical !== pathname + search + hash) window.history.replaceState(null, '', canonical);
  location.value = currentLocation();
  window.addEventListener('popstate', () => {
    location.value = currentLocation();
  });
}
