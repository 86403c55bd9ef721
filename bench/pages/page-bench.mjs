// What the page benchmarks share: a build's pages served by mercavo-serve, Debian's Chromium, and
// the account business registration leaves for the onboarding wizard.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { stopChild } from '../../tests/desktop/environment.mjs';

const { chromium } = createRequire(new URL('../../web/package.json', import.meta.url))('playwright');

/** The metadata business registration leaves on a new owner's account: the wizard's first step. */
export const NEW_OWNER = {
  full_name: 'Ana Pérez',
  role: 'business',
  business_name: 'Colmado La Prueba',
  phone: '809-555-0101',
  province: 'Santo Domingo',
  municipio: 'Santo Domingo Este',
};

/** Starts the build's mercavo-serve on a free port (it prints its address once it listens). */
export async function startServe(build) {
  const server = spawn(join(build, 'native/serve/mercavo-serve'), ['--port', '0'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const { value: address = '' } = await createInterface({ input: server.stdout })[Symbol.asyncIterator]().next();
  if (!address) throw new Error('mercavo-serve did not start');
  return { base: address.trim().replace(/\/$/, ''), stop: () => stopChild(server) };
}

/** Debian's Chromium: the machine has no browser download of Playwright's own. */
export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-quic'],
  });
}
