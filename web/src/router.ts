import { signal } from '@preact/signals';
import { canonicalPath } from './routes';

/** The current in-app location; screens re-render when it changes. */
export const location = signal(currentLocation());

function currentLocation() {
  const { pathname, search, hash } = window.location;
  return { pathname: canonicalPath(pathname), search, hash };
}

/** The canonical in-app form of `href`, or null when it leads off this page's origin. */
function canonicalHref(href: string): string | null {
  let url: URL;
  try {
    url = new URL(href, window.location.href);
  } catch {
    return null;
  }
  if (url.origin !== window.location.origin) return null;
  const target = `${canonicalPath(url.pathname)}${url.search}${url.hash}`;
  // A path that begins with "//" reads as another host once handed to the History API.
  return target.startsWith('//') ? null : target;
}

export interface NavigateOptions {
  /** Replace the current history entry instead of adding one. */
  replace?: boolean;
  /** Where to go instead when `href` cannot be followed inside the app. */
  fallback?: string;
}

/**
 * In-app navigation through the History API: adds an entry unless `replace` is set. An address
 * that leaves the app (or that the History API refuses) is not followed: the fallback is, when
 * there is one; nothing throws.
 */
export function navigate(href: string, options: NavigateOptions = {}): void {
  const target = canonicalHref(href);
  try {
    if (target === null) throw new Error(`not an in-app address: ${href}`);
    if (options.replace) window.history.replaceState(null, '', target);
    else window.history.pushState(null, '', target);
  } catch (error) {
    console.warn('navigation refused:', error);
    if (options.fallback !== undefined && options.fallback !== href) {
      navigate(options.fallback, { replace: options.replace });
    }
    return;
  }
  location.value = currentLocation();
  window.scrollTo(0, 0);
}

/** Keeps `location` in step with back/forward and puts the address in canonical form. */
export function startRouter(): void {
  const canonical = canonicalHref(window.location.href);
  const { pathname, search, hash } = window.location;
  if (canonical !== null && canonical !== pathname + search + hash) {
    window.history.replaceState(null, '', canonical);
  }
  location.value = currentLocation();
  window.addEventListener('popstate', () => {
    location.value = currentLocation();
  });
}
