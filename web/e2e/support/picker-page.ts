// The location picker on a test page of its own (no route of the product shows it alone): the
// picker is bundled with the build's settings and added to a quiet document of the pages' origin,
// so it runs under that document's security policy and loads the maps loader the build names.
import type { Page } from '@playwright/test';
import { build } from 'esbuild';
import { resolve } from 'node:path';
import { buildSettings } from './backend';

let bundled: Promise<string> | undefined;

function pickerScript(): Promise<string> {
  bundled ??= build({
    entryPoints: [resolve(import.meta.dirname, 'picker-page-entry.tsx')],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    write: false,
    logLevel: 'warning',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(buildSettings()) },
  }).then((result) => result.outputFiles[0]?.text ?? '');
  return bundled;
}

/** Records every geocoding request of the page in `window.geocodeRequests`. */
function recordGeocodes() {
  const page = window as unknown as { geocodeRequests: unknown[]; google?: { maps?: { Geocoder?: { prototype: { geocode: (...a: unknown[]) => void } } } } };
  page.geocodeRequests = [];
  let value: typeof page.google;
  Object.defineProperty(window, 'google', {
    configurable: true,
    get: () => value,
    set: (next: typeof page.google) => {
      value = next;
      const proto = next?.maps?.Geocoder?.prototype;
      if (!proto) return;
      const geocode = proto.geocode;
      proto.geocode = function (this: unknown, ...args: unknown[]) {
        page.geocodeRequests.push(args[0]);
        return geocode.apply(this, args);
      };
    },
  });
}

/** Opens the picker page; `position` starts it at a stored position instead of the default. */
export async function openPickerPage(page: Page, position?: { lat: number; lng: number }): Promise<void> {
  await page.addInitScript(recordGeocodes);
  await page.addInitScript({ content: await pickerScript() });
  await page.goto(position ? `/404.html?lat=${position.lat}&lng=${position.lng}` : '/404.html');
}

/** The form as the picker reported it. */
export async function pickerForm(page: Page): Promise<{ lat: number; lng: number; sector: string; address: string }> {
  return JSON.parse((await page.getByTestId('form').textContent()) ?? '{}');
}

/** Sets the local backend's maps switch; without arguments resets it. */
export async function switchMaps(change: { loader?: 'ok' | 'fail'; geocoderStatus?: string } = {}): Promise<void> {
  const { backendUrl } = buildSettings();
  const response = await fetch(`${backendUrl}/_dev/maps`, { method: 'PUT', body: JSON.stringify(change) });
  if (!response.ok) throw new Error(`maps switch: ${response.status} ${await response.text()}`);
}
