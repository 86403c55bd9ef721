// The largest route's payload (the bundle and style sheets its document loads), raw and Brotli,
// against the page budget. Exits 1 when over budget.
// Usage: node bench/pages/payload.mjs BUILT_PAGES_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const BUDGET_BROTLI = 40 * 1024;
const out = process.argv[2];
if (!out) throw new Error('usage: payload.mjs BUILT_PAGES_DIR');
const routes = JSON.parse(readFileSync(new URL('../../web/routes.json', import.meta.url), 'utf8'));
const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function payload(route) {
  const html = readFileSync(join(out, route, 'index.html'), 'utf8');
  const files = [...html.matchAll(/(?:src|href)="(\/_app\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  const parts = files.map((file) => {
    const bytes = readFileSync(join(out, file));
    return { file, raw: bytes.length, brotli: brotli(bytes) };
  });
  const sum = (key) => parts.reduce((n, p) => n + p[key], 0);
  return { route, parts, raw: sum('raw'), brotli: sum('brotli') };
}

const all = [...Object.keys(routes.local), ...routes.bridged].map(payload);
const largest = all.reduce((a, b) => (b.brotli > a.brotli ? b : a));
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
console.log(`largest route ${largest.route}:`);
for (const p of largest.parts) console.log(`  ${p.file.padEnd(34)} raw ${kb(p.raw).padStart(9)}  brotli ${kb(p.brotli).padStart(8)}`);
console.log(`  total ${''.padEnd(28)} raw ${kb(largest.raw).padStart(9)}  brotli ${kb(largest.brotli).padStart(8)}`);
const within = largest.brotli <= BUDGET_BROTLI;
console.log(`budget ${kb(BUDGET_BROTLI)} Brotli: ${within ? 'within' : 'OVER'}`);
process.exit(within ? 0 : 1);
