// The payload of every route: the scripts and style sheets its document loads (the module script,
// its preloads and everything they import statically, and the style sheets), raw and Brotli (each
// file on its own, as the content store keeps them), against the page budget.
// Usage: node bench/pages/payload.mjs BUILT_PAGES_DIR [--json FILE]. Exits 1 when a route is over.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, posix } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

export const BUDGET_BROTLI = 40 * 1024;

const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

/** Addresses of the scripts and style sheets a document names. */
export function documentAssets(html) {
  const tags = html.match(/<(?:script|link)\b[^>]*>/g) ?? [];
  const assets = [];
  for (const tag of tags) {
    const address = /\b(?:src|href)="(\/[^"?#]+\.(?:js|css))"/.exec(tag)?.[1];
    if (!address) continue;
    if (tag.startsWith('<link') && !/\brel="(?:stylesheet|modulepreload)"/.test(tag)) continue;
    assets.push(address);
  }
  return assets;
}

/** Modules a module imports statically ("./x.js" in import and export-from clauses). */
export function staticImports(source, address) {
  const found = source.matchAll(/(?:\bimport|\bfrom)\s*["'](\.{1,2}\/[^"']+\.js)["']/g);
  return [...found].map(([, relative]) => posix.join(posix.dirname(address), relative));
}

/** Every file one route's document loads, each once. */
export function routeFiles(out, route) {
  const html = readFileSync(join(out, route, 'index.html'), 'utf8');
  const files = new Set();
  const visit = (address) => {
    if (files.has(address)) return;
    files.add(address);
    if (address.endsWith('.js')) {
      for (const dep of staticImports(readFileSync(join(out, address), 'utf8'), address)) visit(dep);
    }
  };
  documentAssets(html).forEach(visit);
  return [...files];
}

/** Raw and Brotli bytes of every route of the route table. */
export function measureRoutes(out, routes) {
  const sizes = new Map();
  const size = (address) => {
    if (!sizes.has(address)) {
      const bytes = readFileSync(join(out, address));
      sizes.set(address, { raw: bytes.length, brotli: brotli(bytes) });
    }
    return sizes.get(address);
  };
  return [...Object.keys(routes.local), ...routes.bridged].map((route) => {
    const files = routeFiles(out, route).map((file) => ({ file, ...size(file) }));
    const sum = (kind, key) =>
      files.filter((f) => f.file.endsWith(kind)).reduce((n, f) => n + f[key], 0);
    const js = { raw: sum('.js', 'raw'), brotli: sum('.js', 'brotli') };
    const css = { raw: sum('.css', 'raw'), brotli: sum('.css', 'brotli') };
    const brotliTotal = js.brotli + css.brotli;
    return { route, files, js, css, brotli: brotliTotal, within: brotliTotal <= BUDGET_BROTLI };
  });
}

function main() {
  const [out, flag, jsonFile] = process.argv.slice(2);
  if (!out || (flag && flag !== '--json')) throw new Error('usage: payload.mjs BUILT_PAGES_DIR [--json FILE]');
  const routes = JSON.parse(readFileSync(new URL('../../web/routes.json', import.meta.url), 'utf8'));
  const results = measureRoutes(out, routes);
  const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
  console.log(`route${' '.repeat(24)}JS raw  JS br  CSS raw  CSS br  total br  (budget ${kb(BUDGET_BROTLI)})`);
  for (const r of results) {
    console.log(
      `${r.route.padEnd(26)}${kb(r.js.raw).padStart(9)}${kb(r.js.brotli).padStart(8)}` +
        `${kb(r.css.raw).padStart(9)}${kb(r.css.brotli).padStart(8)}${kb(r.brotli).padStart(10)}` +
        `  ${r.within ? 'within' : 'OVER'}`,
    );
  }
  if (jsonFile) writeFileSync(jsonFile, JSON.stringify({ budget: BUDGET_BROTLI, routes: results }, null, 2));
  process.exit(results.every((r) => r.within) ? 0 : 1);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) main();
