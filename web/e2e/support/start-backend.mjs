// Starts the local backend for one test run: a fresh data folder that shares the build's signing
// secret (the pages carry the matching public key), the demo accounts, open sign-ups, and the
// test-only route that makes the backend refuse chosen inserts.
// Usage: node start-backend.mjs BUILD_DIR BACKEND_PORT WEB_PORT
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [build, port, webPort] = process.argv.slice(2);
const data = mkdtempSync(join(tmpdir(), 'mercavo-e2e-'));
copyFileSync(join(build, 'dev-data', 'jwt-secret'), join(data, 'jwt-secret'));

const backend = spawn(
  join(build, 'local-backend', 'mercavo-local-backend'),
  ['--data', data, '--port', port, '--web-port', webPort, '--seed', '--test-faults'],
  { stdio: 'inherit' },
);
const stop = () => backend.kill('SIGTERM');
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
backend.on('exit', (code) => {
  rmSync(data, { recursive: true, force: true });
  process.exit(code ?? 0);
});
