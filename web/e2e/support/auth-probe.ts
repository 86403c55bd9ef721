// No screen of this client offers a business that must first get its owner profile, so the
// operations are driven directly: the probe document is served on the pages' own origin by
// intercepting one address, and loads the operations bundled with the build's settings.
import type { Page } from '@playwright/test';
import { build } from 'esbuild';
import { resolve } from 'node:path';
import { buildSettings } from './backend';
import type { AuthProbe } from './auth-probe-entry';

export type { AuthProbe };

let bundled: Promise<string> | undefined;

function probeScript(): Promise<string> {
  bundled ??= build({
    entryPoints: [resolve(import.meta.dirname, 'auth-probe-entry.ts')],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    write: false,
    logLevel: 'warning',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(buildSettings()) },
  }).then((result) => result.outputFiles[0]?.text ?? '');
  return bundled;
}

const PROBE_PATH = '/__auth-probe/';

/** Opens the probe document; the test then calls `window.authProbe` through `page.evaluate`. */
export async function openAuthProbe(page: Page): Promise<void> {
  const script = await probeScript();
  await page.route(`**${PROBE_PATH}**`, (route) =>
    route.request().url().endsWith('.js')
      ? route.fulfill({ contentType: 'text/javascript', body: script })
      : route.fulfill({ contentType: 'text/html', body: `<!doctype html><script src="${PROBE_PATH}probe.js"></script>` }),
  );
  await page.goto(PROBE_PATH);
  await page.waitForFunction(() => 'authProbe' in window);
}
