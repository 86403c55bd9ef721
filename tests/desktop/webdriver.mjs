// A small client of the WebDriver HTTP API, for WebKitWebDriver driving the app.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { stopChild } from './environment.mjs';

const kElement = 'element-6066-11e4-a52e-4f735466cecf';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** Polls `probe` until it returns a truthy value; fails after `timeout` ms (a deadline, not a measure). */
export async function waitFor(probe, what, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Starts WebKitWebDriver with `env`; resolves to { url, stop }. */
export async function startDriver(env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const url = `http://127.0.0.1:${port}`;
  await waitFor(
    () => fetch(`${url}/status`).then((r) => r.ok, () => false),
    'WebKitWebDriver',
  );
  return { url, stop: () => stopChild(driver) };
}

async function call(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
  return value;
}

/** One WebDriver session: the app started with `args` through `binary`. */
export class Session {
  static async start(driverUrl, binary, args) {
    const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } };
    const value = await call(driverUrl, 'POST', '/session', { capabilities });
    return new Session(`${driverUrl}/session/${value.sessionId}`);
  }

  constructor(base) {
    this.base = base;
  }

  command(method, path, body) {
    return call(this.base, method, path, body);
  }

  url() {
    return this.command('GET', '/url');
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  /** The id of the first element matching a CSS selector (`using` may name another strategy). */
  async find(selector, using = 'css selector') {
    const element = await this.command('POST', '/element', { using, value: selector });
    return element[kElement];
  }

  async click(selector, using = 'css selector') {
    return this.command('POST', `/element/${await this.find(selector, using)}/click`, {});
  }

  /** Clears the field, then types into it like a user. */
  async type(selector, text) {
    const element = await this.find(selector);
    await this.command('POST', `/element/${element}/clear`, {});
    await this.command('POST', `/element/${element}/value`, { text });
  }

  /** Gives a file input a file, as choosing it in the file chooser does. */
  async chooseFile(selector, path) {
    return this.command('POST', `/element/${await this.find(selector)}/value`, { text: path });
  }

  windowRect() {
    return this.command('GET', '/window/rect');
  }

  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  closeWindow() {
    return this.command('DELETE', '/window');
  }

  /** Ends the session; the driver stops the app if it still runs. */
  end() {
    return call(this.base, 'DELETE', '').catch(() => null);
  }
}
