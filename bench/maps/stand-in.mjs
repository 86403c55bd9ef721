// The offline maps stand-in: its size (script with data, and the data alone, raw and Brotli)
// against the data budget; the time from showing the location picker to the map drawn (first
// showing of a page, with the loader script still to fetch, and a later one); and the geocoder's
// answer time for a search and a reverse look-up, in Chromium. Exits 1 when the data is over budget.
// Usage: node bench/maps/stand-in.mjs BUILD_DIR [RUNS]
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { extractGeodata } from '../../web/maps-stand-in/extract.mjs';

const [buildArg = 'build', runsArg = '15'] = process.argv.slice(2);
const build = resolve(buildArg);
const runs = Number(runsArg);
const DATA_BUDGET_BROTLI = 150 * 1024;
const servePort = 55498;
const base = `http://127.0.0.1:${servePort}`;
const settings = JSON.parse(readFileSync(join(build, 'generated/settings.json'), 'utf8'));
const webRequire = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = webRequire('playwright');
const { build: bundle } = webRequire('esbuild');

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => (value < 0.1 ? 'under 0.1 ms (the page clock\'s step)' : `${value.toFixed(value < 1 ? 3 : 1)} ms`);

async function waitFor(url, what) {
  for (let i = 0; i < 200; i++) {
    if (await fetch(url).then((r) => r.ok, () => false)) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${what} did not start`);
}

async function pickerScript() {
  const { backendKeyFile, ...pageSettings } = settings;
  const result = await bundle({
    entryPoints: [new URL('../../web/e2e/support/picker-page-entry.tsx', import.meta.url).pathname],
    bundle: true,
    minify: true,
    format: 'iife',
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    write: false,
    define: { __MERCAVO_SETTINGS__: JSON.stringify(pageSettings) },
  });
  return result.outputFiles[0].text;
}

/** Milliseconds from the page's last "picker-shown" mark to the stand-in's first drawing of a map. */
const untilDrawn = (page) =>
  page.evaluate(
    () =>
      new Promise((done) => {
        const start = performance.getEntriesByName('picker-shown').at(-1).startTime;
        const check = () => {
          if (document.querySelector('[data-maps-stand-in][data-drawn]')) done(performance.now() - start);
          else requestAnimationFrame(check);
        };
        check();
      }),
  );

async function showings(browser, script) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript({ content: script });
  await page.goto(`${base}/404.html`);
  await page.waitForSelector('[data-maps-stand-in][data-drawn]');
  const first = await untilDrawn(page);
  const loader = await page.evaluate(() => {
    const entry = performance.getEntriesByType('resource').find((e) => e.name.includes('/maps/api/js'));
    return entry ? entry.responseEnd - entry.startTime : NaN;
  });
  await page.getByTestId('toggle-picker').click();
  await page.waitForSelector('[data-maps-stand-in]', { state: 'detached' });
  await page.getByTestId('toggle-picker').click();
  await page.waitForSelector('[data-maps-stand-in][data-drawn]');
  const later = await untilDrawn(page);
  return { first, later, loader, page, context };
}

/**
 * Per request: the geocoder's own work (a batch of calls, whose answers come later, divided by
 * their number: one call is below the page clock's resolution) and the answer as the picker gets
 * it, each request started from a fresh task like an owner's click.
 */
const geocoderTimes = (page, request, count) =>
  page.evaluate(
    async ({ request, count }) => {
      const geocoder = new window.google.maps.Geocoder();
      const batchStart = performance.now();
      for (let i = 0; i < count; i++) geocoder.geocode(request, () => {});
      const work = (performance.now() - batchStart) / count;
      const channel = new MessageChannel();
      const freshTask = () => new Promise((done) => ((channel.port1.onmessage = done), channel.port2.postMessage(0)));
      const answer = [];
      for (let i = 0; i < count; i++) {
        await freshTask();
        await new Promise((done) => {
          const start = performance.now();
          geocoder.geocode(request, (results, status) => {
            if (status !== 'OK') throw new Error(status);
            answer.push(performance.now() - start);
            done();
          });
        });
      }
      answer.sort((a, b) => a - b);
      return { work, answer: answer[Math.floor(count / 2)] };
    },
    { request, count },
  );

const script = readFileSync(join(build, 'maps-stand-in/maps-stand-in.js'));
const data = Buffer.from(JSON.stringify(extractGeodata()));
console.log(`maps stand-in script with its data: raw ${kb(script.length)}, brotli ${kb(brotli(script))}`);
console.log(`  of which outline + gazetteer:    raw ${kb(data.length)}, brotli ${kb(brotli(data))}`);
const within = brotli(data) <= DATA_BUDGET_BROTLI;
console.log(`  budget ${kb(DATA_BUDGET_BROTLI)} Brotli for the data: ${within ? 'within' : 'OVER'}`);

const backendData = mkdtempSync(join(tmpdir(), 'mercavo-bench-maps-'));
copyFileSync(join(build, 'dev-data', 'jwt-secret'), join(backendData, 'jwt-secret'));
const backend = spawn(
  join(build, 'local-backend/mercavo-local-backend'),
  ['--data', backendData, '--port', new URL(settings.backendUrl).port, '--web-port', '0'],
  { stdio: 'ignore' },
);
const server = spawn(join(build, 'native/serve/mercavo-serve'), ['--port', String(servePort)], { stdio: 'ignore' });
try {
  await waitFor(settings.mapsLoader, 'the local backend');
  await waitFor(`${base}/icon`, 'mercavo-serve');
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  const picker = await pickerScript();
  await (await showings(browser, picker)).context.close(); // warm-up: the browser's own start
  const first = [];
  const later = [];
  const loader = [];
  let last;
  for (let i = 0; i < runs; i++) {
    last?.context.close();
    last = await showings(browser, picker);
    first.push(last.first);
    later.push(last.later);
    loader.push(last.loader);
  }
  console.log(`picker shown -> map drawn over ${runs} runs (1280 px): first showing median ${ms(median(first))} ` +
    `(min ${ms(Math.min(...first))}, max ${ms(Math.max(...first))}; loader script fetched in ${ms(median(loader))}), ` +
    `later showing median ${ms(median(later))}`);
  for (const [name, request] of [
    ['search "Jarabacoa, República Dominicana"', { address: 'Jarabacoa, República Dominicana' }],
    ['reverse look-up (19.4517, -70.697)', { location: { lat: 19.4517, lng: -70.697 } }],
  ]) {
    const { work, answer } = await geocoderTimes(last.page, request, 200);
    console.log(`geocoder ${name} over 200 requests: work ${ms(work)} per request, answer median ${ms(answer)}`);
  }
  await last.context.close();
  await browser.close();
} finally {
  server.kill('SIGTERM');
  backend.kill('SIGTERM');
  rmSync(backendData, { recursive: true, force: true });
}
process.exit(within ? 0 : 1);
