// E-mail links open the app: the shell is single-instance and takes an address of its own scheme
// as its argument. A later start (by hand, or by the system through the desktop entry's scheme
// handler) hands the address to the running window; with no window running it opens on it.
// MERCAVO_APP names the app binary of a test build; the desktop entry comes from the same build.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFileSync, copyFileSync, mkdirSync, symlinkSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { appWrapper, startDesktop } from './environment.mjs';
import { kBuild, startBackend } from './local-backend.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kStillUrl = 'mercavo://app/app-entry/';
const kDesktopEntry = 'com.varnel.mercavo.desktop';

let desktop;
let backend;

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  backend = await startBackend();
  desktop = await startDesktop();
  installDesktopEntry();
});

after(async () => {
  await desktop?.stop();
  await backend?.stop();
});

// The build's desktop entry in the test HOME, as the default handler of the scheme; its Exec
// line names the program, found on PATH.
function installDesktopEntry() {
  const { dirs } = desktop.home;
  const applications = join(dirs.XDG_DATA_HOME, 'applications');
  copyFileSync(join(kBuild, 'native', 'app', kDesktopEntry), join(applications, kDesktopEntry));
  appendFileSync(join(dirs.XDG_CONFIG_HOME, 'mimeapps.list'), `x-scheme-handler/mercavo=${kDesktopEntry}\n`);
  const bin = join(desktop.home.root, 'bin');
  mkdirSync(bin);
  symlinkSync(process.env.MERCAVO_APP, join(bin, 'mercavo'));
  desktop.env.PATH = `${bin}:${desktop.env.PATH}`;
}

/** Runs a program on the test desktop; resolves to { code, stderr }. */
function run(file, args) {
  return new Promise((resolve) => {
    execFile(file, args, { env: desktop.env, timeout: 30000 }, (error, _stdout, stderr) =>
      resolve({ code: error ? (error.code ?? 'failed') : 0, stderr }),
    );
  });
}

const secondStart = (address) => run(process.env.MERCAVO_APP, [address]);

async function handles(session) {
  return session.command('GET', '/window/handles');
}

// Signs up over the backend's protocol with the confirmation link leading to the window's
// callback; the link as the outbox shows it.
async function confirmationLink() {
  const email = `enlace-${Date.now()}@e2e.mercavo.test`;
  const headers = { apikey: backend.key, 'Content-Type': 'application/json' };
  const redirect = encodeURIComponent('mercavo://app/auth/callback?next=/pos');
  const signUp = await fetch(`${backend.url}/auth/v1/signup?redirect_to=${redirect}`, {
    method: 'POST',
    headers,
    body: JSON.stringify({ email, password: 'Prueba-12345', data: { name: 'Enlace' } }),
  });
  assert.equal(signUp.status, 200, await signUp.text());
  const mails = await (await fetch(`${backend.url}/_dev/mail.json`)).json();
  return mails.find((mail) => mail.to === email).link;
}

describe('with the window running', () => {
  let session;
  before(async () => {
    session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
    await session.navigate(kStillUrl);
  });
  after(() => session?.end());

  test('a confirmation link through the scheme handler completes in the running window', async () => {
    const link = await confirmationLink();
    assert.match(link, /^mercavo:\/\/app\/auth\/callback\?next=\/pos&token_hash=[^&]+&type=signup$/);
    const opened = await run('gio', ['open', link]);
    assert.equal(opened.code, 0, opened.stderr);
    await waitFor(async () => (await session.url()) === 'mercavo://app/onboarding/', 'the onboarding route');
    assert.equal((await handles(session)).length, 1);
  });

  test('a second start with an address: the window shows it, query and fragment kept', async () => {
    await session.navigate(kStillUrl);
    const started = await secondStart('mercavo://app/forgot-password?desde=enlace#correo');
    assert.equal(started.code, 0, started.stderr);
    await waitFor(
      async () => (await session.url()) === 'mercavo://app/forgot-password/?desde=enlace#correo',
      'the handed-over route',
    );
    await waitFor(() => session.execute('return document.getElementById("email") !== null'), 'its screen');
    assert.equal((await handles(session)).length, 1);
  });

  test('another scheme, another host or an unknown path is ignored with a line on stderr', async () => {
    await session.navigate(kStillUrl);
    await session.execute('window.__mark = 1');
    for (const address of [
      'https://app/reset-password/',
      'mercavo://evil.example/reset-password/',
      'mercavo://app/no-existe/?token_hash=secreto',
    ]) {
      const started = await secondStart(address);
      assert.equal(started.code, 0, started.stderr);
      assert.match(started.stderr, /^mercavo: ignored address "[^"]*": .+\n$/);
      assert.doesNotMatch(started.stderr, /secreto/);
    }
    // A fragment of the same page, handed over last, moves within the document: once it shows,
    // the document's mark proves that nothing before it loaded another page.
    await secondStart(`${kStillUrl}#despues`);
    await waitFor(async () => (await session.url()) === `${kStillUrl}#despues`, 'the last address');
    assert.equal(await session.execute('return window.__mark === 1'), true);
    assert.equal((await handles(session)).length, 1);
  });
});

test('with no window running, the app opens on the address instead of the start page', async () => {
  const session = await Session.start(desktop.driver.url, appWrapper, [
    '--automation',
    'mercavo://app/reset-password#error=access_denied',
  ]);
  try {
    assert.equal(await session.url(), 'mercavo://app/reset-password/#error=access_denied');
    await waitFor(() => session.execute('return document.getElementById("confirmPassword") !== null'), 'its screen');
  } finally {
    await session.end();
  }
});
