// Business registration inside the real window: the form from the private scheme, the local
// backend over loopback, the confirmation dialog, its web-mail button handed to the system
// browser, and the mailed link followed in the window.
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
const kBackendUrl = kSettings.backendUrl;
const kWorkAreaOrigin = kSettings.webOrigin;
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

let desktop;
let backend;
let backendData;
let session;
/** The confirmation link of the account the first test registers. */
let mailedLink;

async function startBackend(build) {
  backendData = mkdtempSync(join(tmpdir(), 'mercavo-desktop-backend-'));
  copyFileSync(join(build, 'dev-data', 'jwt-secret'), join(backendData, 'jwt-secret'));
  backend = spawn(
    join(build, 'local-backend', 'mercavo-local-backend'),
    ['--data', backendData, '--port', new URL(kBackendUrl).port, '--web-port', new URL(kWorkAreaOrigin).port],
    { stdio: 'ignore' },
  );
  await waitFor(() => fetch(`${kWorkAreaOrigin}/`).then((r) => r.ok, () => false), 'the local backend');
}

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  await startBackend(kBuild);
  desktop = await startDesktop();
  session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
});

after(async () => {
  await session?.end();
  await desktop?.stop();
  if (backend) await stopChild(backend);
  if (backendData) rmSync(backendData, { recursive: true, force: true });
});

async function type(selector, text) {
  const element = await session.command('POST', '/element', { using: 'css selector', value: selector });
  await session.command('POST', `/element/${element[kElement]}/value`, { text });
}

const pageText = () => session.execute('return document.body.innerText');
const path = async () => new URL(await session.url()).pathname;

test('registering a business that needs confirmation opens the dialog; its inbox opens outside', async () => {
  const email = `Dueno.${Date.now()}@Gmail.com`;
  await session.navigate('mercavo://app/register/business/');
  await waitFor(() => session.execute('return document.getElementById("business_name") !== null'), 'the form');
  await type('#business_name', 'Colmado Marino');
  await type('#full_name', 'Juan Pérez');
  await type('#email', email);
  await type('#password', 'secreto1');
  await type('#phone', '809-555-5555');
  await session.execute(
    `for (const [id, value] of [['province', 'Santiago'], ['municipio', 'Tamboril']]) {
       const select = document.getElementById(id);
       select.value = value;
       select.dispatchEvent(new Event('change', { bubbles: true }));
     }`,
  );
  await session.click('#terms');
  await session.click('button[type="submit"]');
  await waitFor(async () => (await pageText()).includes('¡Revisa tu correo!'), 'the dialog');
  assert.ok((await pageText()).includes(email), 'the dialog shows the address as typed');

  await session.click('a[href="https://mail.google.com/"]');
  await waitFor(() => desktop.home.opened().includes('https://mail.google.com/'), 'the inbox to open');
  assert.equal(await path(), '/register/business/');

  const mails = await (await fetch(`${kBackendUrl}/_dev/mail.json`)).json();
  mailedLink = mails.find((mail) => mail.to === email.toLowerCase())?.link;
  assert.match(mailedLink ?? '', /^mercavo:\/\/app\/auth\/callback\?token_hash=[0-9a-f]+&type=signup$/);
});

// The window takes the link as the system would hand it over: straight to the callback address.
test('the mailed link, followed in the window, confirms the account and leads to onboarding', async () => {
  assert.ok(mailedLink, 'the first test found the link');
  await session.navigate(mailedLink);
  await waitFor(async () => (await path()) === '/onboarding/', 'onboarding');
  const signedIn = await session.execute(
    'return Object.keys(localStorage).some((key) => key.startsWith("sb-") && key.endsWith("-auth-token"))',
  );
  assert.equal(signedIn, true, 'the confirmed account is signed in');
});
