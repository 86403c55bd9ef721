// First contentful paint of the entry page in Chromium, from the page's own performance entries
// (milliseconds after navigation start), served by mercavo-serve from a build's content store.
// Each run uses a fresh browser context, so nothing is cached between runs.
// Usage: node bench/pages/fcp.mjs BUILD_DIR [RUNS] [ROUTE] [--json FILE]
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { launchChromium, startServe } from './page-bench.mjs';

const args = process.argv.slice(2);
const jsonAt = args.indexOf('--json');
const jsonFile = jsonAt >= 0 ? args.splice(jsonAt, 2)[1] : null;
const [buildArg = 'build', runsArg = '15', route = '/app-entry/'] = args;
const build = resolve(buildArg);
const runs = Number(runsArg);
let base;

async function measure(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(base + route, { waitUntil: 'load' });
  const fcp = await page.evaluate(
    () =>
      new Promise((done) => {
        // The buffered entries include the paint that may have happened before this ran.
        new PerformanceObserver((list, observer) => {
          const entry = list.getEntriesByName('first-contentful-paint')[0];
          if (!entry) return;
          observer.disconnect();
          done(entry.startTime);
        }).observe({ type: 'paint', buffered: true });
      }),
  );
  await context.close();
  return fcp;
}

const serve = await startServe(build);
try {
  base = serve.base;
  const browser = await launchChromium();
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
  if (jsonFile) {
    const figures = { route, runs, medianMs: median, minMs: samples[0], maxMs: samples.at(-1) };
    writeFileSync(jsonFile, JSON.stringify(figures, null, 2));
  }
} finally {
  await serve.stop();
}
