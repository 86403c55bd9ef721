// Signing in inside the real window: the sign-in screen from the private scheme, the local
// backend over loopback, and the hand-over to the work area. MERCAVO_APP names the app binary of a
// test build (automation on); the local backend is taken from the same build and listens where the
// build's pages expect it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { appWrapper, startDesktop } from './environment.mjs';
import { kSettings, startBackend } from './local-backend.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kWorkAreaOrigin = kSettings.webOrigin;
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

let desktop;
let backend;

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  backend = await startBackend();
  desktop = await startDesktop();
});

after(async () => {
  await desktop?.stop();
  await backend?.stop();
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
