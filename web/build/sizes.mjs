// Payload of each route: the bundle and style sheets its document loads, raw and Brotli.
// Usage: node sizes.mjs BUILT_PAGES_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import routes from '../routes.json' with { type: 'json' };

const out = process.argv[2];
const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

const rows = [...Object.keys(routes.local), ...routes.bridged].map((route) => {
  const html = readFileSync(join(out, route, 'index.html'), 'utf8');
  const assets = [...html.matchAll(/(?:src|href)="(\/_app\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  let raw = 0;
  let compressed = 0;
  for (const asset of assets) {
    const bytes = readFileSync(join(out, asset));
    raw += bytes.length;
    compressed += brotli(bytes);
  }
  return { route, raw, brotli: compressed };
});
rows.sort((a, b) => b.brotli - a.brotli);
console.log('route payload (bundle + CSS), bytes');
for (const { route, raw, brotli: b } of rows) {
  console.log(`${route.padEnd(24)} raw ${String(raw).padStart(8)}  brotli ${String(b).padStart(7)}`);
}
