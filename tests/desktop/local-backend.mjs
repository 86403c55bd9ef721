// The local backend of a test build for the window tests: a fresh data folder that shares the
// build's signing secret (so the pages' public key is valid), listening where the build's pages
// expect it, with the demo accounts.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { stopChild } from './environment.mjs';

export const kBuild =
  process.env.MERCAVO_BUILD_DIR ?? resolve(dirname(process.env.MERCAVO_APP ?? '.'), '..', '..');
export const kSettings = JSON.parse(readFileSync(join(kBuild, 'generated', 'settings.json'), 'utf8'));

/** The public client key the build's pages carry. */
function publicKey() {
  return kSettings.backendKey || readFileSync(kSettings.backendKeyFile, 'utf8').trim();
}

/** Starts the backend; resolves to { url, key, stop }. */
export async function startBackend(build = kBuild) {
  const data = mkdtempSync(join(tmpdir(), 'mercavo-desktop-backend-'));
  copyFileSync(join(build, 'dev-data', 'jwt-secret'), join(data, 'jwt-secret'));
  const workArea = kSettings.webOrigin;
  const backend = spawn(
    join(build, 'local-backend', 'mercavo-local-backend'),
    ['--data', data, '--port', new URL(kSettings.backendUrl).port, '--web-port', new URL(workArea).port, '--seed'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  // Ready once it prints its web address. A port in use makes it exit at once: the test then fails
  // with its line instead of talking to whatever holds the port.
  let said = '';
  backend.stderr.on('data', (chunk) => {
    if (said.length < 4096) said += chunk;
  });
  await new Promise((resolve, reject) => {
    let printed = '';
    backend.stdout.on('data', (chunk) => {
      printed += chunk;
      if (/^web /m.test(printed)) resolve();
    });
    backend.once('exit', (code) => reject(new Error(`the local backend exited (${code}): ${said.trim()}`)));
  });
  return {
    url: kSettings.backendUrl,
    key: publicKey(),
    stop: async () => {
      await stopChild(backend);
      rmSync(data, { recursive: true, force: true });
    },
  };
}

/** A request to the backend with the public key, or a user's token; resolves to the JSON answer. */
export async function backendCall(method, path, body, token = publicKey()) {
  const response = await fetch(`${kSettings.backendUrl}${path}`, {
    method,
    headers: { apikey: publicKey(), Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return text === '' ? null : JSON.parse(text);
}

/**
 * A new account with `metadata`, confirmed by following the link of its mail in the backend's
 * outbox: { email, password, userId, token }.
 */
export async function confirmedAccount(label, metadata) {
  const email = `${label}-${Date.now()}@desktop.mercavo.test`;
  const password = 'Prueba-12345';
  await backendCall('POST', '/auth/v1/signup', { email, password, data: metadata });
  const mails = await backendCall('GET', '/_dev/mail.json');
  const tokenHash = new URL(mails.find((mail) => mail.to === email).link).searchParams.get('token_hash');
  const session = await backendCall('POST', '/auth/v1/verify', { token_hash: tokenHash, type: 'signup' });
  return { email, password, userId: session.user.id, token: session.access_token };
}
