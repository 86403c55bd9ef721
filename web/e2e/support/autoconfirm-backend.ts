// A second local backend that confirms sign-ups at once, for the tests of that mode. It shares the
// build's signing secret, so the pages' public key and the tokens it issues are valid; a page is
// pointed at it by answering every request to the build's backend address from this one.
import type { Page } from '@playwright/test';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildDir, buildSettings } from './backend';

export interface RunningBackend {
  url: string;
  stop: () => Promise<void>;
}

/** Starts it on free ports with the demo accounts; resolves once it listens. */
export function startAutoconfirmBackend(): Promise<RunningBackend> {
  const data = mkdtempSync(join(tmpdir(), 'mercavo-e2e-autoconfirm-'));
  copyFileSync(join(buildDir, 'dev-data', 'jwt-secret'), join(data, 'jwt-secret'));
  const backend = spawn(
    join(buildDir, 'local-backend', 'mercavo-local-backend'),
    ['--data', data, '--port', '0', '--web-port', '0', '--autoconfirm', '--seed'],
    { stdio: ['ignore', 'pipe', 'ignore'] },
  );
  const exited = new Promise<void>((resolve) => backend.once('exit', () => resolve()));
  const stop = async () => {
    backend.kill('SIGTERM');
    await exited;
    rmSync(data, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let printed = '';
    backend.stdout.on('data', (chunk: Buffer) => {
      printed += chunk.toString();
      const url = /^backend (http:\/\/127\.0\.0\.1:\d+)$/m.exec(printed)?.[1];
      if (url) resolve({ url, stop });
    });
    backend.once('exit', (code) => reject(new Error(`the autoconfirm backend ended with ${code}`)));
  });
}

/** Sends the page's backend requests to `url` instead; the answers are that backend's own. */
export async function useBackend(page: Page, url: string): Promise<void> {
  const { backendUrl } = buildSettings();
  await page.route(`${backendUrl}/**`, async (route) => {
    const original = new URL(route.request().url());
    const response = await route.fetch({ url: `${url}${original.pathname}${original.search}` });
    await route.fulfill({ response });
  });
}
