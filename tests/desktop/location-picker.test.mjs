// The location picker inside the real window, on the local backend's offline maps stand-in: the
// map draws, a click places the pin, and asking for the device's position on a desktop without a
// location service ends in the picker's alert instead of waiting for ever. The browser suite's test
// page runs the picker on its own in a quiet page, away from the wizard's saves.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { appWrapper, startDesktop, stopChild } from './environment.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kBuild =
  process.env.MERCAVO_BUILD_DIR ?? resolve(dirname(process.env.MERCAVO_APP ?? '.'), '..', '..');
const kWeb = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');
const kSettings = JSON.parse(readFileSync(join(kBuild, 'generated', 'settings.json'), 'utf8'));
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

let desktop;
let backend;
let backendData;

async function pickerBundle() {
  const { build } = createRequire(join(kWeb, 'package.json'))('esbuild');
  const { backendKeyFile, ...settings } = kSettings;
  const result = await build({
    entryPoints: [join(kWeb, 'e2e', 'support', 'picker-page-entry.tsx')],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    write: false,
    logLevel: 'warning',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(settings) },
  });
  return result.outputFiles[0].text;
}

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  backendData = mkdtempSync(join(tmpdir(), 'mercavo-desktop-backend-'));
  copyFileSync(join(kBuild, 'dev-data', 'jwt-secret'), join(backendData, 'jwt-secret'));
  const webOrigin = new URL(kSettings.webOrigin);
  backend = spawn(
    join(kBuild, 'local-backend', 'mercavo-local-backend'),
    ['--data', backendData, '--port', new URL(kSettings.backendUrl).port, '--web-port', webOrigin.port, '--test-faults'],
    { stdio: 'ignore' },
  );
  await waitFor(() => fetch(kSettings.mapsLoader).then((r) => r.ok, () => false), 'the maps stand-in');
  desktop = await startDesktop();
});

after(async () => {
  await desktop?.stop();
  if (backend) await stopChild(backend);
  if (backendData) rmSync(backendData, { recursive: true, force: true });
});

/** The error code of one position request of the page (1 refused, 2 unavailable), or "position". */
async function positionError(session) {
  await session.execute(
    'window.positionAnswer = null; navigator.geolocation.getCurrentPosition(' +
      '() => (window.positionAnswer = "position"), (e) => (window.positionAnswer = e.code), { enableHighAccuracy: true })',
  );
  return waitFor(() => session.execute('return window.positionAnswer'), 'the answer to a position request');
}

const markerPosition = (session) =>
  session.execute('return document.querySelector("[data-marker]")?.dataset.position ?? null');

/** The colours of the map's canvas, as "#rrggbb" with how often each occurs. */
const canvasColours = (session) =>
  session.execute(`
    const canvas = document.querySelector('[data-maps-stand-in] canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const counts = {};
    for (let i = 0; i < data.length; i += 4 * 7) {
      const hex = '#' + [data[i], data[i + 1], data[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
      counts[hex] = (counts[hex] ?? 0) + 1;
    }
    return counts;`);

test('the map draws in the window, a click places the pin, and a missing location service ends in the alert', async () => {
  const session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
  try {
    await session.navigate('mercavo://app/404.html');
    await session.execute(await pickerBundle());
    await waitFor(
      () => session.execute('return document.querySelector("[data-maps-stand-in][data-drawn]") !== null'),
      'the map',
    );
    assert.equal(await markerPosition(session), '18.486100,-69.931200');

    // Far enough out to show sea and land, both in the dark style's colours.
    for (let i = 0; i < 5; i++) await session.click('button[aria-label="Alejar"]');
    await waitFor(async () => {
      const colours = await canvasColours(session);
      return (colours['#1d1d1f'] ?? 0) > 100 && (colours['#0e4429'] ?? 0) > 100;
    }, 'land and sea on the canvas');

    const canvas = await session.command('POST', '/element', {
      using: 'css selector',
      value: '[data-maps-stand-in] canvas',
    });
    await session.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', origin: { [kElement]: canvas[kElement] }, x: 150, y: 80 },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
    await waitFor(async () => (await markerPosition(session)) !== '18.486100,-69.931200', 'the pin to move');
    const [lat, lng] = (await markerPosition(session)).split(',').map(Number);
    assert.ok(lat < 18.4861 && lng > -69.9312, `the pin went south-east of the centre: ${lat},${lng}`);
    const form = JSON.parse(await session.execute('return document.querySelector("[data-testid=form]").textContent'));
    assert.deepEqual([form.lat.toFixed(6), form.lng.toFixed(6)], [lat.toFixed(6), lng.toFixed(6)]);

    await session.click('button[aria-label="Usar mi ubicación"]');
    const alert = await waitFor(
      () => session.command('GET', '/alert/text').catch(() => null),
      'the alert of a failed position request',
    );
    assert.equal(alert, 'No se pudo obtener tu ubicación');
    await session.command('POST', '/alert/accept', {});
    assert.equal(await session.execute('return document.querySelector("button[aria-label=\\"Usar mi ubicación\\"]").disabled'), false);
    // The request was allowed and failed for want of a service: refused would be code 1.
    assert.equal(await positionError(session), 2);

    // The hosted web application a bridged route hands the window to is refused the position.
    await session.navigate(`${kSettings.webOrigin}/dashboard/`);
    assert.equal(await positionError(session), 1);
  } finally {
    await session.end();
  }
});
