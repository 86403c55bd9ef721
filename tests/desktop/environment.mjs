// A private desktop for the window tests: Xvfb, a fresh HOME with XDG folders, and the system
// handlers for web, mail and telephone addresses pointed at a recorder.
import { spawn } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDriver } from './webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kHandledSchemes = ['http', 'https', 'mailto', 'tel'];

/** Starts Xvfb on a free display; resolves to { display, stop }. */
export function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let text = '';
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ display: `:${text.trim()}`, stop: () => stopChild(xvfb) });
    });
  });
}

/** Ends a child process; resolves once it has exited. */
export function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill();
  });
}

/** A temporary HOME whose default handlers record the addresses they are asked to open. */
export function makeHome() {
  const root = mkdtempSync(join(tmpdir(), 'mercavo-desktop-'));
  const dirs = {
    HOME: root,
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_RUNTIME_DIR: join(root, 'runtime'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });

  const recorder = join(root, 'recorder.sh');
  copyFileSync(join(here, 'recorder.sh'), recorder);
  chmodSync(recorder, 0o755);
  const applications = join(dirs.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  const mimeTypes = kHandledSchemes.map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(applications, 'recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=${mimeTypes.join(';')};\n`,
  );
  writeFileSync(
    join(dirs.XDG_CONFIG_HOME, 'mimeapps.list'),
    `[Default Applications]\n${mimeTypes.map((m) => `${m}=recorder.desktop`).join('\n')}\n`,
  );

  const opened = join(root, 'opened.txt');
  const exitLog = join(root, 'exit-status.txt');
  return {
    root,
    dirs,
    exitLog,
    /** Addresses handed to the system handlers so far. */
    opened: () => readLines(opened),
    /** Exit statuses of the app runs that have ended. */
    exits: () => readLines(exitLog),
    // Web processes of a killed run may still be writing their caches for a moment.
    remove: () => rm(root, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 }),
  };
}

function readLines(file) {
  try {
    return readFileSync(file, 'utf8').split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

export const appWrapper = join(here, 'app-wrapper.sh');

/**
 * Xvfb, a fresh HOME and a WebKitWebDriver whose app runs on that display; resolves to
 * { xvfb, home, driver, env, stop } (`env`: the environment the app runs in, for other programs
 * started on the same desktop). The session bus is the private one of dbus-run-session.
 */
export async function startDesktop() {
  const xvfb = await startXvfb();
  const home = makeHome();
  const env = { ...process.env, ...home.dirs };
  delete env.WAYLAND_DISPLAY;
  Object.assign(env, {
    DISPLAY: xvfb.display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    MESA_SHADER_CACHE_DISABLE: 'true',
    MERCAVO_EXIT_LOG: home.exitLog,
  });
  const driver = await startDriver(env);
  return {
    xvfb,
    home,
    driver,
    env,
    stop: async () => {
      await driver.stop();
      await xvfb.stop();
      await home.remove();
    },
  };
}
