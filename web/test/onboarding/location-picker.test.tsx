import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { LocationPicker, type LocationPickerProps } from '../../src/onboarding/LocationPicker';
import { DARK_MAP_STYLE, PIN_PATH } from '../../src/onboarding/map-style';
import { LOAD_FAILED_TEXT } from '../../src/onboarding/maps-loader';
import type { MapsWindow } from '../../src/onboarding/maps-library';
import { settings } from '../../src/settings';
import { fakeMapsLibrary, result } from './maps-fake';

const win = window as unknown as MapsWindow;
const LOADER_HOST = 'maps.googleapis.com';
let host: HTMLElement;
let fake: ReturnType<typeof fakeMapsLibrary>;
let callbacks: Pick<LocationPickerProps, 'onPosition' | 'onSector' | 'onAddress'> & {
  onPosition: ReturnType<typeof vi.fn<(lat: number, lng: number) => void>>;
  onSector: ReturnType<typeof vi.fn<(text: string) => void>>;
  onAddress: ReturnType<typeof vi.fn<(text: string) => void>>;
};

beforeAll(() => {
  // The loader's script must never be fetched; the tests play its load, failure and callback.
  const { settings: dom } = (window as unknown as { happyDOM: { settings: Record<string, boolean> } }).happyDOM;
  dom.disableJavaScriptFileLoading = true;
  dom.handleDisabledFileLoadingAsSuccess = true;
});

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  fake = fakeMapsLibrary();
  callbacks = { onPosition: vi.fn(), onSector: vi.fn(), onAddress: vi.fn() };
});

afterEach(() => {
  act(() => render(null, host));
  host.remove();
  delete win.google;
  delete win.initMap;
  for (const script of document.querySelectorAll('script')) script.remove();
  settings.mapsKey = '';
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function show(props: Partial<LocationPickerProps> = {}) {
  act(() => render(<LocationPicker sector="" address="" {...callbacks} {...props} />, host));
}

const withLibrary = () => (win.google = { maps: fake.library });
const banner = () => host.querySelector('[role="alert"]')?.textContent ?? null;
const label = () => host.querySelector('[data-address-label]')?.textContent ?? null;
const spinner = () => host.querySelector('[data-map-frame] [role="status"]');
const loaderScripts = () => [...document.querySelectorAll('script')].filter((s) => s.src.includes(LOADER_HOST));
const input = (selector: string) => host.querySelector<HTMLInputElement>(selector)!;

function type(selector: string, text: string) {
  act(() => {
    input(selector).value = text;
    input(selector).dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function search(text: string) {
  type('input[name="location-search"]', text);
  act(() => {
    input('input[name="location-search"]').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  });
}

/** Answers the geocoding request at `index`. */
function answer(index: number, ...args: Parameters<(typeof fake.geocodes)[number]['answer']>) {
  act(() => fake.geocodes[index]!.answer(...args));
}

describe('LocationPicker loading the maps library', () => {
  it('uses a library already in the page: the map at the form position, zoom 14, dark, without controls', () => {
    withLibrary();
    show();
    const [map] = fake.maps;
    expect(map?.options).toEqual({
      center: { lat: 18.4861, lng: -69.9312 },
      zoom: 14,
      mapTypeControl: false,
      streetViewControl: false,
      fullscreenControl: false,
      styles: DARK_MAP_STYLE,
    });
    const marker = fake.markers[0]!;
    expect(marker.options).toMatchObject({ map, draggable: true, animation: 2, position: { lat: 18.4861, lng: -69.9312 } });
    expect(marker.options.icon).toEqual({
      path: PIN_PATH,
      fillColor: '#10B981',
      fillOpacity: 1,
      strokeColor: '#ffffff',
      strokeWeight: 2,
      scale: 1.5,
      anchor: { x: 12, y: 36 },
    });
    expect(spinner()).toBeNull();
    expect(loaderScripts()).toHaveLength(0);
  });

  it('waits for the load of a loader script already in the page instead of adding another', () => {
    const pending = document.createElement('script');
    pending.src = `https://${LOADER_HOST}/maps/api/js?key=x&callback=initMap`;
    document.head.append(pending);
    show();
    expect(fake.maps).toHaveLength(0);
    expect(spinner()).not.toBeNull();
    withLibrary();
    act(() => void pending.dispatchEvent(new Event('load')));
    expect(fake.maps).toHaveLength(1);
    expect(loaderScripts()).toEqual([pending]);
  });

  it('otherwise adds one async, deferred loader script with the key and the callback, and disarms the callback when gone', () => {
    const key = 'AIzaSyA-test-key-0123456789abcdefghijklm';
    settings.mapsKey = key;
    show();
    const [script] = loaderScripts();
    expect(loaderScripts()).toHaveLength(1);
    expect(script?.parentElement).toBe(document.head);
    expect(script?.src).toBe(
      `https://${LOADER_HOST}/maps/api/js?key=${key}&libraries=places&callback=initMap&loading=async`,
    );
    expect([script?.async, script?.defer]).toEqual([true, true]);

    withLibrary();
    act(() => win.initMap?.());
    expect(fake.maps).toHaveLength(1);

    act(() => render(null, host));
    act(() => win.initMap?.());
    expect(fake.maps).toHaveLength(1);
  });

  it('polls every 100 ms until the map class has arrived', () => {
    vi.useFakeTimers();
    show();
    win.google = { maps: {} };
    act(() => win.initMap?.());
    act(() => void vi.advanceTimersByTime(250));
    expect(fake.maps).toHaveLength(0);
    win.google = { maps: fake.library };
    act(() => void vi.advanceTimersByTime(100));
    expect(fake.maps).toHaveLength(1);
    expect(spinner()).toBeNull();
  });

  it('shows the failure banner when the loader script fails, and the fields keep working', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    show();
    act(() => void loaderScripts()[0]!.dispatchEvent(new Event('error')));
    expect(banner()).toBe(LOAD_FAILED_TEXT);
    expect(spinner()).toBeNull();
    expect(log).toHaveBeenCalledWith('[LocationPicker] Failed to load Google Maps script');
    type('#sector', 'Villa Mella');
    expect(callbacks.onSector).toHaveBeenCalledWith('Villa Mella');
  });

  it('a picker shown again after the loader failed shows the banner at once instead of spinning', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    show();
    act(() => void loaderScripts()[0]!.dispatchEvent(new Event('error')));
    act(() => render(null, host));
    show();
    expect(loaderScripts()).toHaveLength(1);
    expect(banner()).toBe(LOAD_FAILED_TEXT);
  });
});

describe('LocationPicker labels', () => {
  it.each([
    ['the default centre', 18.4861, -69.9312, false],
    ['the default latitude with another longitude', 18.4861, -70.5, false],
    ['a stored position elsewhere', 19.1168, -70.636, true],
  ])('at start-up, %s is named only when its latitude differs', (_case, lat, lng, named) => {
    withLibrary();
    show({ lat, lng });
    expect(fake.maps[0]?.options.center).toEqual({ lat, lng });
    expect(fake.geocodes.map((g) => g.request)).toEqual(named ? [{ location: { lat, lng } }] : []);
    if (named) {
      answer(0, [result('Jarabacoa, La Vega, República Dominicana', lat, lng)], 'OK');
      expect(label()).toBe('Jarabacoa, La Vega, República Dominicana');
    }
    expect(label()).toBe(named ? 'Jarabacoa, La Vega, República Dominicana' : null);
  });

  it('a click moves the pin, reports the position and asks for its label; a drop does the same', () => {
    withLibrary();
    show();
    act(() => fake.maps[0]!.click(18.5, -69.9));
    expect(fake.markers[0]?.position).toEqual({ lat: 18.5, lng: -69.9 });
    expect(callbacks.onPosition).toHaveBeenLastCalledWith(18.5, -69.9);
    act(() => fake.markers[0]!.drop(18.47, -69.89));
    expect(callbacks.onPosition).toHaveBeenLastCalledWith(18.47, -69.89);
    expect(fake.geocodes.map((g) => g.request)).toEqual([
      { location: { lat: 18.5, lng: -69.9 } },
      { location: { lat: 18.47, lng: -69.89 } },
    ]);
  });

  it('a failed reverse look-up shows the status and keeps the old label; a later success clears the banner', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    withLibrary();
    show();
    act(() => fake.maps[0]!.click(18.5, -69.9));
    answer(0, [result('Santo Domingo, Distrito Nacional, República Dominicana', 18.5, -69.9)], 'OK');
    act(() => fake.maps[0]!.click(18.6, -69.9));
    answer(1, null, 'REQUEST_DENIED');
    expect(banner()).toBe('No se pudo obtener direccion (REQUEST_DENIED).');
    expect(label()).toBe('Santo Domingo, Distrito Nacional, República Dominicana');
    expect(callbacks.onPosition).toHaveBeenLastCalledWith(18.6, -69.9);
    act(() => fake.maps[0]!.click(18.7, -69.9));
    answer(2, [result('Yamasá, Monte Plata, República Dominicana', 18.7, -69.9)], 'OK');
    expect(banner()).toBeNull();
  });

  it('typing an address changes only the address; a new label never overwrites it', () => {
    withLibrary();
    show({ address: 'Calle 5 #12' });
    act(() => fake.maps[0]!.click(18.5, -69.9));
    answer(0, [result('Villa Consuelo, Distrito Nacional, República Dominicana', 18.5, -69.9)], 'OK');
    type('#address', 'Calle 5 #14');
    expect(callbacks.onAddress.mock.calls).toEqual([['Calle 5 #14']]);
    expect(label()).toBe('Villa Consuelo, Distrito Nacional, República Dominicana');
    expect(fake.geocodes).toHaveLength(1);
  });
});

describe('LocationPicker search', () => {
  it('sends the text as typed with the country, then moves there at zoom 16 with its label', () => {
    withLibrary();
    show();
    search(' Jarabacoa');
    expect(fake.geocodes[0]?.request).toEqual({ address: ' Jarabacoa, República Dominicana' });
    answer(0, [result('Jarabacoa, La Vega, República Dominicana', 19.1168, -70.636)], 'OK');
    const map = fake.maps[0]!;
    expect(map.pans).toEqual([{ lat: 19.1168, lng: -70.636 }]);
    expect(map.zooms).toEqual([16]);
    expect(fake.markers[0]?.position).toEqual({ lat: 19.1168, lng: -70.636 });
    expect(callbacks.onPosition).toHaveBeenLastCalledWith(19.1168, -70.636);
    expect(label()).toBe('Jarabacoa, La Vega, República Dominicana');
  });

  it('sends nothing for an empty search, from the button or Enter', () => {
    withLibrary();
    show();
    act(() => host.querySelector<HTMLButtonElement>('button[aria-label="Buscar"]')!.click());
    search('');
    expect(fake.geocodes).toHaveLength(0);
  });

  it('shows a status other than OK in the banner and leaves map, pin and position alone', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    withLibrary();
    show();
    search('Narnia');
    answer(0, [], 'ZERO_RESULTS');
    expect(banner()).toBe('No se pudo buscar la direccion (ZERO_RESULTS).');
    expect(log).toHaveBeenCalledWith('[LocationPicker] Search geocode error:', 'ZERO_RESULTS');
    expect(fake.maps[0]?.pans).toEqual([]);
    expect(fake.markers[0]?.moves).toEqual([]);
    expect(callbacks.onPosition).not.toHaveBeenCalled();
  });
});

function stubAlert() {
  const alert = vi.fn();
  vi.stubGlobal('alert', alert);
  return alert;
}

describe('LocationPicker device position', () => {
  let request: { success: PositionCallback; failure: PositionErrorCallback; options?: PositionOptions } | undefined;
  beforeEach(() => {
    request = undefined;
    Object.defineProperty(navigator, 'geolocation', {
      configurable: true,
      value: {
        getCurrentPosition: (success: PositionCallback, failure: PositionErrorCallback, options?: PositionOptions) => {
          request = { success, failure, options };
        },
      },
    });
  });
  afterEach(() => {
    Reflect.deleteProperty(navigator, 'geolocation');
  });

  const locate = () => host.querySelector<HTMLButtonElement>('button[aria-label="Usar mi ubicación"]')!;

  it('asks once with high accuracy, spins while waiting, then moves the pin there and names it', () => {
    withLibrary();
    show();
    act(() => locate().click());
    expect(request?.options).toEqual({ enableHighAccuracy: true });
    expect(locate().disabled).toBe(true);
    expect(locate().querySelector('.animate-spin')).not.toBeNull();
    act(() => request!.success({ coords: { latitude: 19.45, longitude: -70.69 } } as GeolocationPosition));
    expect(fake.maps[0]?.pans).toEqual([{ lat: 19.45, lng: -70.69 }]);
    expect(fake.maps[0]?.zooms).toEqual([]);
    expect(fake.markers[0]?.position).toEqual({ lat: 19.45, lng: -70.69 });
    expect(callbacks.onPosition).toHaveBeenLastCalledWith(19.45, -70.69);
    expect(fake.geocodes[0]?.request).toEqual({ location: { lat: 19.45, lng: -70.69 } });
    expect(locate().disabled).toBe(false);
  });

  it('on a refusal alerts and enables the button again; nothing moves', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const alert = stubAlert();
    withLibrary();
    show();
    act(() => locate().click());
    act(() => request!.failure({ code: 1, message: 'denied' } as GeolocationPositionError));
    expect(alert).toHaveBeenCalledWith('No se pudo obtener tu ubicación');
    expect(locate().disabled).toBe(false);
    expect(callbacks.onPosition).not.toHaveBeenCalled();
  });

  it('without a geolocation facility alerts that it is not supported', () => {
    Reflect.deleteProperty(navigator, 'geolocation');
    const alert = stubAlert();
    withLibrary();
    show();
    act(() => locate().click());
    expect(alert).toHaveBeenCalledWith('Geolocalización no soportada');
    expect(locate().disabled).toBe(false);
  });
});
