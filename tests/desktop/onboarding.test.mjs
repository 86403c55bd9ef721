// The onboarding wizard inside the real window: a confirmed new owner signs in, goes through the
// six steps with one document uploaded through the window's file chooser, and reaches the work
// area. A second run without the driver checks that a click on "Subir" opens the system's file
// dialog. MERCAVO_APP names the app binary of a test build (automation on).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { appWrapper, startDesktop, stopChild } from './environment.mjs';
import { backendCall, confirmedAccount, kSettings, startBackend } from './local-backend.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kFixture = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'e2e', 'fixtures', 'acta.constitutiva.pdf');
const kOwner = { full_name: 'Marta Peña', role: 'business', business_name: 'Colmado Marta' };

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

// A probe that runs while a document is being replaced gets an error; it counts as "not yet".
const pageText = (session) => session.execute('return document.body.innerText').catch(() => '');
const exists = (session, id) =>
  session.execute('return document.getElementById(arguments[0]) !== null', id).catch(() => false);
const button = (text) => `//button[normalize-space()="${text}"]`;
const typeCard = (name) => `//button[.//span[normalize-space()="${name}"]]`;

async function showsText(session, text) {
  await waitFor(async () => (await pageText(session)).includes(text), `"${text}"`);
}

/** Signs the owner in (no profile yet: registration) and opens the wizard on its first step. */
async function openWizard(session, owner) {
  await session.navigate('mercavo://app/login/');
  await waitFor(() => exists(session, 'email'), 'the form');
  await session.type('#email', owner.email);
  await session.type('#password', owner.password);
  await session.click('button[type="submit"]');
  await waitFor(async () => (await session.url()) === 'mercavo://app/register/', 'registration');
  await session.navigate('mercavo://app/onboarding/');
  await showsText(session, 'Bienvenido a Mercavo');
}

/** From the welcome step to the documents step: type, details as registered, a sector. */
async function toDocuments(session) {
  await session.click(button('Continuar'), 'xpath');
  await showsText(session, '¿Qué tipo de negocio tienes?');
  await session.click(typeCard('Colmado'), 'xpath');
  await session.click(button('Continuar'), 'xpath');
  await showsText(session, 'Detalles del Negocio');
  await session.click(button('Continuar'), 'xpath');
  await waitFor(() => exists(session, 'sector'), 'the sector field');
  await session.type('#sector', 'Gazcue');
  await session.click(button('Continuar'), 'xpath');
  await waitFor(() => exists(session, 'file-rnc'), 'the document cards');
}

const businessOf = async (owner) =>
  (await backendCall('GET', `/rest/v1/businesses?select=id,onboarding_step,onboarding_completed&owner_id=eq.${owner.userId}`, undefined, owner.token))[0];

test('a new owner goes through the wizard, uploading a document through the file chooser, to "/dashboard"', async () => {
  const owner = await confirmedAccount('asistente', kOwner);
  const session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
  try {
    await openWizard(session, owner);
    await toDocuments(session);

    await session.chooseFile('#file-rnc', kFixture);
    await showsText(session, 'Documento subido correctamente');
    assert.match(await pageText(session), /RNC \/ Registro Mercantil\s+Listo/);
    await session.click(button('Continuar'), 'xpath');
    await showsText(session, 'Todo Listo');
    await session.click(button('Finalizar'), 'xpath');
    await waitFor(async () => (await session.url()) === `${kSettings.webOrigin}/dashboard/`, 'the work area');
  } finally {
    await session.end();
  }

  const business = await businessOf(owner);
  assert.deepEqual({ ...business, id: undefined }, { id: undefined, onboarding_step: 6, onboarding_completed: true });
  const documents = await backendCall(
    'GET',
    `/rest/v1/verification_documents?select=document_type,file_path,file_url,status&business_id=eq.${business.id}`,
    undefined,
    owner.token,
  );
  assert.equal(documents.length, 1);
  assert.equal(documents[0].document_type, 'rnc');
  assert.equal(documents[0].status, 'pending');
  assert.match(documents[0].file_path, new RegExp(`^${business.id}/rnc/\\d+\\.pdf$`));
  // The bytes that reached the bucket are the file's: the sandboxed web content could read it.
  const stored = Buffer.from(await (await fetch(documents[0].file_url)).arrayBuffer());
  assert.deepEqual(stored, readFileSync(kFixture));
});

// Clicks at a point of the screen with a real (XTEST) pointer event, so the page sees a user's click.
function clickScreen(x, y) {
  const script = [
    'import ctypes, sys',
    'x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")',
    'x11.XOpenDisplay.restype = ctypes.c_void_p',
    'd = ctypes.c_void_p(x11.XOpenDisplay(None))',
    'xtst.XTestFakeMotionEvent(d, -1, int(sys.argv[1]), int(sys.argv[2]), 0)',
    'xtst.XTestFakeButtonEvent(d, 1, 1, 0); xtst.XTestFakeButtonEvent(d, 1, 0, 0)',
    'x11.XFlush(d); x11.XCloseDisplay(d)',
  ].join('\n');
  execFileSync('python3', ['-c', script, String(Math.round(x)), String(Math.round(y))], { env: desktop.env });
}

/** The app's top-level windows, as X window ids with their names. */
function appWindows() {
  const tree = execFileSync('xwininfo', ['-root', '-children', '-display', desktop.xvfb.display], { encoding: 'utf8' });
  return [...tree.matchAll(/(0x[0-9a-f]+) "([^"]*)": \("mercavo" "Mercavo"\)/g)].map((m) => `${m[1]} ${m[2]}`);
}

/** Where on the screen the named window's content starts. */
function windowCorner(name) {
  const info = execFileSync('xwininfo', ['-name', name, '-display', desktop.xvfb.display], { encoding: 'utf8' });
  return ['X', 'Y'].map((axis) => Number(info.match(new RegExp(`Absolute upper-left ${axis}:\\s+(-?\\d+)`))[1]));
}

test('a click on "Subir" opens the system file dialog', async () => {
  // First run (driven): the owner stops on the documents step; the button's place in the page is
  // noted (from the page's top: the next run opens it unscrolled).
  const owner = await confirmedAccount('dialogo', kOwner);
  const session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
  let target;
  try {
    await openWizard(session, owner);
    await toDocuments(session);
    await waitFor(async () => (await businessOf(owner))?.onboarding_step === 4, 'the step to be saved');
    // Measured once the panel has slid into place.
    await waitFor(
      // Held animations (no GPU compositing) are paused until they finish, so: finished or endless.
      () => session.execute('return document.getAnimations().every((a) => a.playState === "finished" || a.effect?.getComputedTiming().iterations === Infinity)'),
      'the panel to settle',
    );
    target = await session.execute(
      'const r = document.querySelector("[aria-label=\\"Subir RNC / Registro Mercantil\\"]").getBoundingClientRect(); return [r.x + r.width / 2, r.y + scrollY + r.height / 2]',
    );
  } finally {
    await session.end();
  }

  // Second run (not driven, where the web view shows its real dialog): the wizard resumes there.
  const app = spawn(process.env.MERCAVO_APP, ['mercavo://app/onboarding/'], { env: desktop.env, stdio: 'ignore' });
  try {
    await waitFor(() => appWindows().some((w) => w.endsWith(' Mercavo Negocios')), 'the window');
    // GTK's own windows (the client leader) are there from the start; the dialog is a new one.
    const before = appWindows();
    const [x, y] = windowCorner('Mercavo Negocios');
    const added = () => appWindows().filter((w) => !before.includes(w));
    // The page cannot be asked when it is ready; clicking again until the dialog shows covers it.
    await waitFor(
      () => {
        clickScreen(x + target[0], y + target[1]);
        return new Promise((done) => setTimeout(() => done(added().length > 0), 1500));
      },
      'a file dialog',
      30000,
    );
  } finally {
    await stopChild(app);
  }
});
