// Signing in inside the real window: the sign-in screen from the private scheme, the local
// backend over loopback, and the hand-over to the work area. MERCAVO_APP names the app binary of a
// test build (automation on); the local backend is taken from the same build and listens where the
// build's pages expect it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { appWrapper, startDesktop, stopChild } from './environment.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kBuild =
  process.env.MERCAVO_BUILD_DIR ?? resolve(dirname(process.env.MERCAVO_APP ?? '.'), '..', '..');
const kSettings = JSON.parse(readFileSync(join(kBuild, 'generated', 'settings.json'), 'utf8'));
const kBackendPort = new URL(kSettings.backendUrl).port;
const kWorkAreaOrigin = kSettings.webOrigin;
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

let desktop;
let backend;
let backendData;

// A fresh data folder that shares the build's signing secret, so the pages' public key is valid.
// Resolves once both ports are held; a port in use makes the backend exit at once, and the test
// fails with its line instead of talking to whatever holds the port.
async function startBackend(build) {
  backendData = mkdtempSync(join(tmpdir(), 'mercavo-desktop-backend-'));
  copyFileSync(join(build, 'dev-data', 'jwt-secret'), join(backendData, 'jwt-secret'));
  backend = spawn(
    join(build, 'local-backend', 'mercavo-local-backend'),
    ['--data', backendData, '--port', kBackendPort, '--web-port', new URL(kWorkAreaOrigin).port, '--seed'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let said = '';
  // Only the start-up lines are kept; the request log after them is drained and dropped.
  backend.stderr.on('data', (chunk) => {
    if (said.length < 4096) said += chunk;
  });
  await new Promise((resolve, reject) => {
    let printed = '';
    backend.stdout.on('data', (chunk) => {
      printed += chunk;
      if (/^web /m.test(printed)) resolve();
    });
    backend.once('exit', (code) => reject(new Error(`the local backend exited (${code}): ${said.trim()}`)));
  });
}

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  await startBackend(kBuild);
  desktop = await startDesktop();
});

after(async () => {
  await desktop?.stop();
  if (backend) await stopChild(backend);
  if (backendData) rmSync(backendData, { recursive: true, force: true });
});

// Clears the field, then types into it like a user.
async function type(session, selector, text) {
  const element = await session.command('POST', '/element', { using: 'css selector', value: selector });
  await session.command('POST', `/element/${element[kElement]}/clear`, {});
  await session.command('POST', `/element/${element[kElement]}/value`, { text });
}

const pageText = (session) => session.execute('return document.body.innerText');

test('signing in with one business profile records it and hands the window to the work area', async () => {
  const session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
  try {
    await session.navigate('mercavo://app/login/');
    await waitFor(() => session.execute('return document.getElementById("email") !== null'), 'the form');

    await type(session, '#email', 'negocio@demo.mercavo.test');
    await type(session, '#password', 'no-es-la-clave');
    await session.click('button[type="submit"]');
    await waitFor(async () => (await pageText(session)).includes('Invalid login credentials'), 'the error');

    await type(session, '#password', 'Demo12345!');
    await session.click('button[type="submit"]');
    await waitFor(async () => (await session.url()) === `${kWorkAreaOrigin}/dashboard/`, 'the work area');

    await session.navigate('mercavo://app/app-entry/');
    const recorded = await session.execute(
      'return [localStorage.getItem("active_profile_id"), localStorage.getItem("active_supplier_id")]',
    );
    assert.match(recorded[0] ?? '', /^[0-9a-f-]{36}$/);
    assert.equal(recorded[1], null);
  } finally {
    await session.end();
  }
});
