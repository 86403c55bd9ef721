// First contentful paint of the entry page in Chromium, from the page's own performance entries
// (milliseconds after navigation start), served by mercavo-serve from a build's content store.
// Each run uses a fresh browser context, so nothing is cached between runs.
// Usage: node bench/pages/fcp.mjs BUILD_DIR [RUNS] [ROUTE]
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [buildArg = 'build', runsArg = '15', route = '/app-entry/'] = process.argv.slice(2);
const build = resolve(buildArg);
const runs = Number(runsArg);
const port = 55497;
const base = `http://127.0.0.1:${port}`;

const webRequire = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = webRequire('playwright');

async function waitForServer() {
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(`${base}/icon`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('mercavo-serve did not start');
}

async function measure(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(base + route, { waitUntil: 'load' });
  const fcp = await page.evaluate(
    () =>
      new Promise((done) => {
        const read = () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
        const found = read();
        if (found !== undefined) return done(found);
        new PerformanceObserver(() => done(read())).observe({ type: 'paint' });
      }),
  );
  await context.close();
  return fcp;
}

const server = spawn(join(build, 'native/serve/mercavo-serve'), ['--port', String(port)], {
  stdio: 'ignore',
});
try {
  await waitForServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  await measure(browser); // warm-up: the first launch pays for the browser's own start
  const samples = [];
  for (let i = 0; i < runs; i++) samples.push(await measure(browser));
  await browser.close();
  samples.sort((a, b) => a - b);
  const median = samples[Math.floor(samples.length / 2)];
  const fmt = (ms) => `${ms.toFixed(1)} ms`;
  console.log(
    `first contentful paint of ${route} over ${runs} runs: median ${fmt(median)}, ` +
      `min ${fmt(samples[0])}, max ${fmt(samples.at(-1))}`,
  );
} finally {
  server.kill('SIGTERM');
}
