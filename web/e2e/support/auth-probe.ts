// No screen of this client offers a business that must first get its owner profile, so the
// operations are driven directly: bundled with the build's settings, they are added to a real
// document of the pages' origin (same storage and cookies as the screens). An init script runs
// outside the document's security policy; a document the test made up itself would count as a
// public page and be refused access to the loopback backend.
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

/** A document of the origin that runs no screen of its own. */
const QUIET_DOCUMENT = '/404.html';

/** Opens the probe; the test then calls `window.authProbe` through `page.evaluate`. */
export async function openAuthProbe(page: Page): Promise<void> {
  await page.addInitScript({ content: await probeScript() });
  await page.goto(QUIET_DOCUMENT);
  await page.waitForFunction(() => 'authProbe' in window);
}
