import { defineConfig } from '@playwright/test';
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';

// The build whose pages and servers the tests drive (CTest passes the test build's folder).
const build = resolve(process.env.MERCAVO_BUILD_DIR ?? '../build-test');
// The pages are baked with the build's backend and work-area origins: the servers listen there.
const settings = JSON.parse(readFileSync(resolve(build, 'generated/settings.json'), 'utf8')) as {
  backendUrl: string;
  webOrigin: string;
};
const backendPort = Number(new URL(settings.backendUrl).port);
const webPort = Number(new URL(settings.webOrigin).port);
const servePort = Number(process.env.MERCAVO_SERVE_PORT ?? backendPort + 59);

export default defineConfig({
  testDir: 'e2e',
  outputDir: resolve(build, 'e2e-results'),
  fullyParallel: false,
  workers: 1,
  retries: 0,
  timeout: 60_000,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${servePort}`,
    browserName: 'chromium',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      // Without these Chromium keeps trying to reach hosts this machine cannot reach.
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: [
    {
      command: `${build}/native/serve/mercavo-serve --port ${servePort}`,
      url: `http://127.0.0.1:${servePort}/icon`,
      reuseExistingServer: false,
      stdout: 'ignore',
    },
    ...(existsSync(`${build}/local-backend/mercavo-local-backend`) ? [backendServer()] : []),
  ],
});

function backendServer() {
  return {
      command: `node e2e/support/start-backend.mjs ${build} ${backendPort} ${webPort}`,
      url: `http://127.0.0.1:${webPort}/`,
      reuseExistingServer: false,
      stdout: 'ignore' as const,
  };
}
