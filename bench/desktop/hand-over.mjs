// From a second start with an address to the running window showing that route: the time from
// starting the second process until the route's screen is in the window (its address current and
// its form rendered), and until the second process has ended, medians of runs. The window is
// watched through WebKitWebDriver, so the build must have automation on; run it on a session bus
// of its own (dbus-run-session). Usage: node bench/desktop/hand-over.mjs BUILD_DIR [RUNS]
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { appWrapper, startDesktop } from '../../tests/desktop/environment.mjs';
import { Session, waitFor } from '../../tests/desktop/webdriver.mjs';

const build = resolve(process.argv[2] ?? 'build-test');
const runs = Number(process.argv[3] ?? 15);
const app = join(build, 'native', 'app', 'mercavo');
process.env.MERCAVO_APP = app;

// Two routes in turn, each with a fresh query so every hand-over is a real navigation.
const targets = [
  { path: 'forgot-password/', element: 'email' },
  { path: 'reset-password/', element: 'confirmPassword' },
];
const kStill = 'mercavo://app/app-entry/';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const desktop = await startDesktop();
const session = await Session.start(desktop.driver.url, appWrapper, ['--automation']);
const shown = [];
const ended = [];
try {
  await session.navigate(kStill);
  for (let run = 0; run < runs; ++run) {
    const target = targets[run % targets.length];
    const address = `mercavo://app/${target.path}?run=${run}`;
    await session.navigate(kStill);
    await waitFor(() => session.execute('return document.readyState === "complete"'), 'the still page');

    const start = performance.now();
    const second = spawn(app, [address], { env: desktop.env, stdio: 'ignore' });
    const exit = new Promise((done) => second.on('exit', () => done(performance.now() - start)));
    // Polled back to back: one WebDriver round trip (a few ms) is the resolution.
    for (;;) {
      const ready = await session.execute(
        'return location.href === arguments[0] && document.getElementById(arguments[1]) !== null',
        address,
        target.element,
      );
      if (ready) break;
      if (performance.now() - start > 30000) throw new Error(`${address} never showed`);
    }
    shown.push(performance.now() - start);
    ended.push(await exit);
  }
} finally {
  await session.end();
  await desktop.stop();
}

console.log(`hand-over of an address to the running window, ${runs} runs`);
console.log(`  second start to route shown   median ${median(shown).toFixed(0)} ms  (min ${Math.min(...shown).toFixed(0)}, max ${Math.max(...shown).toFixed(0)})`);
console.log(`  second start to its own exit  median ${median(ended).toFixed(0)} ms`);
