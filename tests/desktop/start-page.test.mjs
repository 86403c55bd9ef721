// The start page in the real window on a page too busy to keep time: every timer and frame comes
// late and animation events arrive seconds after the animations end. The slides must still come
// in order and the entry page must take over at 12.5 s of the page's clock. MERCAVO_APP names the
// app binary (a build with automation on).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { appWrapper, startDesktop } from './environment.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kEntryUrl = 'mercavo://app/app-entry/';
const kSlides = [
  'Decisiones de negocio respaldadas por datos',
  'Operaciones al límite de la eficiencia',
  'Tu red de proveedores, siempre conectada',
  'Del pedido a la entrega, sin interrupciones',
  'Inventario preciso. Ventas maximizadas.',
  'Fideliza clientes. Escala tu negocio.',
  'Facturación, cobranza y pagos en segundos',
];
const kHandOffMs = 12_500;
// The busy page answers every this often, so anything it does can be this late.
const kBusyMs = 250;
const kEventDelayMs = 2000;

let desktop;
let session;

before(async () => {
  desktop = await startDesktop();
  session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
});

after(async () => {
  await session?.end();
  await desktop?.stop();
});

// Runs in the page: records what the start page shows and when, then makes the page busy.
const kInstrument = `
  const [busyMs, eventDelayMs] = arguments;
  const now = performance.now.bind(performance);
  const record = (window.__startPage = { mounted: null, slides: [], handOff: null });
  new MutationObserver(() => {
    if (record.mounted === null && document.querySelector('.splash')) record.mounted = now();
    for (const element of document.querySelectorAll('.splash-slide-text')) {
      const text = element.textContent;
      if (text && record.slides.at(-1) !== text) record.slides.push(text);
    }
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
  const replaceState = history.replaceState.bind(history);
  history.replaceState = (state, title, url) => {
    if (record.handOff === null && String(url).startsWith('/app-entry')) record.handOff = now();
    replaceState(state, title, url);
  };
  // Animation events reach the page's listeners seconds late.
  for (const type of ['animationstart', 'animationend', 'animationiteration']) {
    window.addEventListener(type, (event) => {
      if (event.__late) return;
      event.stopImmediatePropagation();
      const target = event.target;
      setTimeout(() => {
        const late = new AnimationEvent(type, { animationName: event.animationName, bubbles: true });
        late.__late = true;
        target.dispatchEvent(late);
      }, eventDelayMs);
    }, true);
  }
  // The main thread is busy for most of every turn: timers, frames and the clock's readers all
  // come late, in coarse steps.
  setInterval(() => { const end = now() + busyMs; while (now() < end); }, busyMs + 50);
  history.pushState(null, '', '/desktop-start/');
  dispatchEvent(new PopStateEvent('popstate'));
`;

test('the start page shows slides 0 to 6 in order and hands over at 12.5 s on a busy page', async () => {
  await session.navigate(kEntryUrl);
  await session.execute(kInstrument, kBusyMs, kEventDelayMs);
  const record = await waitFor(
    async () => {
      const seen = await session.execute('return window.__startPage');
      return seen?.handOff !== null && seen;
    },
    'the hand-off to the entry page',
    40_000,
  );
  assert.deepEqual(record.slides, kSlides);
  const handOffAt = record.handOff - record.mounted;
  assert.ok(
    handOffAt >= kHandOffMs && handOffAt <= kHandOffMs + 2 * (kBusyMs + 50),
    `hand-off ${handOffAt.toFixed(0)} ms after the start page appeared`,
  );
  await waitFor(async () => (await session.url()) === kEntryUrl, 'the entry page address');
});
