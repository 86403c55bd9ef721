// Brings the maps library into the page at most once per page life, whichever picker asks first.
import type { MapsWindow } from './maps-library';

export const LOAD_FAILED_TEXT =
  'No se pudo cargar Google Maps. Verifica clave, restricciones de dominio y facturacion.';

/** Set on the loader's script element once it failed, so a later picker does not wait for it. */
const FAILED_MARK = 'data-maps-failed';

export interface LoaderSettings {
  /** The loader's address, without query. */
  loader: string;
  key: string;
}

/** The loader's address with the query the service expects. */
export function loaderUrl({ loader, key }: LoaderSettings): string {
  const url = new URL(loader);
  url.searchParams.set('key', key);
  url.searchParams.set('libraries', 'places');
  url.searchParams.set('callback', 'initMap');
  url.searchParams.set('loading', 'async');
  return url.toString();
}

export interface LoadCallbacks {
  /** The library is there or on its way: start the map (its classes may still be arriving). */
  ready: () => void;
  /** The loader's script did not load. */
  failed: () => void;
}

/**
 * Starts the map once the library is usable. Returns what to do when the picker goes away: no
 * callback runs after that, and a callback the loader still calls does nothing.
 */
export function loadMapsLibrary(
  settings: LoaderSettings,
  callbacks: LoadCallbacks,
  win: MapsWindow & Window = window as MapsWindow & Window,
): () => void {
  let active = true;
  const ready = () => {
    if (active) callbacks.ready();
  };
  const failed = () => {
    if (active) callbacks.failed();
  };

  if (win.google?.maps) {
    ready();
    return () => void (active = false);
  }

  const doc = win.document;
  const host = new URL(settings.loader).host;
  const pending = [...doc.querySelectorAll('script')].find((script) => script.src.includes(host));
  if (pending) {
    // A script that already failed never fires again: waiting for it would spin for ever.
    if (pending.hasAttribute(FAILED_MARK)) {
      failed();
      return () => void (active = false);
    }
    pending.addEventListener('load', ready, { once: true });
    pending.addEventListener('error', failed, { once: true });
    return () => {
      active = false;
      pending.removeEventListener('load', ready);
      pending.removeEventListener('error', failed);
    };
  }

  win.initMap = ready;
  const script = doc.createElement('script');
  script.src = loaderUrl(settings);
  script.async = true;
  script.defer = true;
  script.addEventListener('error', () => {
    script.setAttribute(FAILED_MARK, '');
    console.error('[LocationPicker] Failed to load Google Maps script');
    failed();
  });
  doc.head.appendChild(script);
  return () => {
    active = false;
    win.initMap = () => {};
  };
}
