// An installed app (under MERCAVO_PREFIX) started as its desktop entry says opens its window on a
// private desktop, classed as the entry's StartupWMClass says, so the dock groups the two. Any
// build works: the app is started directly, without the driver.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { makeHome, startXvfb, stopChild } from './environment.mjs';
import { waitFor } from './webdriver.mjs';

const kTitle = 'Mercavo Negocios';

let xvfb;
let home;

before(async () => {
  assert.ok(process.env.MERCAVO_PREFIX && process.env.MERCAVO_APP_ID, 'MERCAVO_PREFIX and MERCAVO_APP_ID');
  xvfb = await startXvfb();
  home = makeHome();
});

after(async () => {
  await xvfb?.stop();
  await home?.remove();
});

function entryValue(entry, key) {
  return new RegExp(`^${key}=(.*)$`, 'm').exec(entry)?.[1];
}

test('the installed app opens its window, classed as its desktop entry says', async () => {
  const prefix = process.env.MERCAVO_PREFIX;
  const entry = readFileSync(join(prefix, 'share/applications', `${process.env.MERCAVO_APP_ID}.desktop`), 'utf8');
  // Exec names the program as found on PATH; the field codes (%u) stand for no address here.
  const program = entryValue(entry, 'Exec').split(' ')[0];
  const wmClass = entryValue(entry, 'StartupWMClass');
  const env = {
    ...process.env,
    ...home.dirs,
    PATH: `${join(prefix, 'bin')}:/usr/bin:/bin`,
    DISPLAY: xvfb.display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
  };
  delete env.WAYLAND_DISPLAY;
  const app = spawn(program, [], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  let exit = null;
  app.on('exit', (code, signal) => (exit = code ?? signal));
  try {
    const windows = () => execFileSync('xwininfo', ['-root', '-tree', '-display', xvfb.display], { encoding: 'utf8' });
    const pattern = new RegExp(`"${kTitle}": \\("([^"]*)" "([^"]*)"\\)`);
    const found = await waitFor(() => exit === null && pattern.exec(windows()), 'the window');
    assert.ok([found[1], found[2]].includes(wmClass), `window class ${found[1]}/${found[2]}, entry says ${wmClass}`);
    assert.equal(exit, null, 'the app is still running');
  } finally {
    await stopChild(app);
  }
});
