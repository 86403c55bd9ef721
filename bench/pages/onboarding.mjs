// The onboarding wizard against the local backend, in Chromium: the time from a click on
// "Continuar" to the first frame of the panel change and to the first frame that shows the next
// step's panel (after the old one's 0.3 s exit; the save runs behind both, so neither may wait for
// it), and the round trip of the save the click starts. The owner goes back and
// forth between the type and details steps; every forward click saves. Uses the build's own
// backend ports (stop other runs of the build first).
// Usage: node bench/pages/onboarding.mjs BUILD_DIR [RUNS]
import { resolve } from 'node:path';
import { launchChromium, NEW_OWNER, startServe } from './page-bench.mjs';

const build = resolve(process.argv[2] ?? 'build-test');
// The harness reads the build's settings when it loads.
process.env.MERCAVO_BUILD_DIR = build;
const { confirmedAccount, startBackend } = await import('../../tests/desktop/local-backend.mjs');
const runs = Number(process.argv[3] ?? 20);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const backend = await startBackend(build);
let serve;
let browser;
try {
  serve = await startServe(build);
  browser = await launchChromium();
  const { base } = serve;
  const owner = await confirmedAccount('banco', NEW_OWNER);
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(`${base}/login/`);
  await page.locator('#email').fill(owner.email);
  await page.locator('#password').fill(owner.password);
  await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
  await page.waitForURL(/\/register\/$/);
  await page.goto(`${base}/onboarding/`);
  const next = page.getByRole('button', { name: 'Continuar' });
  await next.click();
  await page.getByRole('button', { name: /Colmado/ }).click();

  const leave = [];
  const panel = [];
  const save = [];
  for (let run = 0; run < runs; run++) {
    const saved = page.waitForResponse((r) => r.url().includes('/rest/v1/businesses') && r.request().method() === 'PATCH');
    // Timed inside the page: from the click's event to the first frame after step 2's panel is in.
    const shown = page.evaluate(
      () =>
        new Promise((done) => {
          const button = [...document.querySelectorAll('button')].find((b) => b.textContent?.includes('Continuar'));
          button.addEventListener(
            'click',
            (event) => {
              const start = event.timeStamp;
              let leaving;
              const look = () => {
                if (leaving === undefined && document.querySelector('[data-step="1"][class*="leave"]'))
                  leaving = performance.now() - start;
                if (document.querySelector('[data-step="2"]')) done([leaving ?? 0, performance.now() - start]);
                else requestAnimationFrame(look);
              };
              requestAnimationFrame(look);
            },
            { once: true },
          );
        }),
    );
    await next.click();
    const [left, entered] = await shown;
    leave.push(left);
    panel.push(entered);
    const timing = (await saved).request().timing();
    save.push(timing.responseEnd - timing.requestStart);
    await page.getByText('Guardando...').waitFor({ state: 'hidden' });
    await page.getByRole('button', { name: 'Atrás' }).click();
    await page.locator('[data-step="1"]').waitFor();
    await page.locator('[data-step="2"]').waitFor({ state: 'detached' });
  }
  console.log(`onboarding wizard, ${runs} forward clicks (1280 px, Chromium, local backend)`);
  console.log(`  "Continuar" to the frame where the panel starts to leave  median ${ms(median(leave))}  (max ${ms(Math.max(...leave))})`);
  console.log(`  "Continuar" to the next panel's first frame   median ${ms(median(panel))}  (max ${ms(Math.max(...panel))})`);
  console.log(`  the save's round trip                        median ${ms(median(save))}  (max ${ms(Math.max(...save))})`);
} finally {
  await browser?.close();
  await serve?.stop();
  await backend.stop();
}
