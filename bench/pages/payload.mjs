// The payload of every route: the scripts and style sheets its document fetches at start, watched
// in Chromium until the page is idle (dynamic imports included), raw and Brotli (each file on its
// own, as the content store keeps them), against the page budget. Listed, not counted: scripts
// from other origins (the maps service or its stand-in, which only the location step loads), what
// a screen that moves on by itself fetches for the next route, and what a page prefetches from an
// idle callback (it never delays the route's start). Beside it, as a cross-check, what a reading
// of the document and its static imports finds: a route that fetches more than that at start
// loads code the reading cannot see.
// Usage: node bench/pages/payload.mjs BUILD_DIR|BUILT_PAGES_DIR [--json FILE]. Exits 1 when a route
// is over.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join, posix, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';
import { watchRoutes } from './route-fetches.mjs';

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

/** Every file one route's document names or imports statically, each once. */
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

/** Raw and Brotli bytes of a set of files, JS and CSS apart; `size` measures one address. */
export function payloadOf(addresses, size) {
  const files = addresses.map((file) => ({ file, ...size(file) }));
  const sum = (kind, key) => files.filter((f) => f.file.endsWith(kind)).reduce((n, f) => n + f[key], 0);
  const js = { raw: sum('.js', 'raw'), brotli: sum('.js', 'brotli') };
  const css = { raw: sum('.css', 'raw'), brotli: sum('.css', 'brotli') };
  return { files, js, css, brotli: js.brotli + css.brotli };
}

/** A build folder, given it or its pages folder (BUILD/web/out). */
function buildDirOf(dir) {
  const given = resolve(dir);
  return existsSync(join(given, 'web', 'out')) ? given : resolve(given, '..', '..');
}

/**
 * The payload of every route of the route table: what Chromium fetched (`files`, `js`, `css`,
 * `brotli`, `within`), where the route ended and whether it was opened signed in, and the
 * static reading's figure (`static`).
 */
export async function measureRoutes(dir, routes) {
  const build = buildDirOf(dir);
  const out = join(build, 'web', 'out');
  const sizes = new Map();
  const size = (address) => {
    if (!sizes.has(address)) {
      const bytes = readFileSync(join(out, address));
      sizes.set(address, { raw: bytes.length, brotli: brotli(bytes) });
    }
    return sizes.get(address);
  };
  const all = [...Object.keys(routes.local), ...routes.bridged];
  const watched = await watchRoutes(build, all);
  return all.map((route) => {
    const { files, prefetched, elsewhere, afterLeaving, endedAt, signedIn } = watched.get(route);
    const fetched = payloadOf(files.filter((f) => /\.(?:js|css)$/.test(f)), size);
    const read = payloadOf(routeFiles(out, route), size);
    return {
      route,
      ...fetched,
      within: fetched.brotli <= BUDGET_BROTLI,
      signedIn,
      endedAt,
      notCounted: elsewhere,
      afterLeaving,
      prefetchedWhenIdle: payloadOf(prefetched.filter((f) => /\.(?:js|css)$/.test(f)), size),
      static: { files: read.files.map((f) => f.file), brotli: read.brotli },
    };
  });
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

function printTable(results) {
  console.log(
    `route${' '.repeat(24)}JS raw  JS br  CSS raw  CSS br  total br  static br  (budget ${kb(BUDGET_BROTLI)})`,
  );
  for (const r of results) {
    const notes = [
      r.signedIn ? 'signed in' : '',
      r.prefetchedWhenIdle.files.length ? `then prefetched when idle: ${kb(r.prefetchedWhenIdle.brotli)}` : '',
      r.endedAt !== r.route ? `moved on to ${r.endedAt}, ${r.afterLeaving.length} files after that not counted` : '',
      r.notCounted.length ? `not counted: ${r.notCounted.join(' ')}` : '',
    ].filter(Boolean);
    console.log(
      `${r.route.padEnd(26)}${kb(r.js.raw).padStart(9)}${kb(r.js.brotli).padStart(8)}` +
        `${kb(r.css.raw).padStart(9)}${kb(r.css.brotli).padStart(8)}${kb(r.brotli).padStart(10)}` +
        `${kb(r.static.brotli).padStart(11)}  ${r.within ? 'within' : 'OVER'}` +
        (notes.length ? `  (${notes.join('; ')})` : ''),
    );
  }
  // The cross-check: what the documents do not name, fetched anyway, is where a reading misleads.
  for (const r of results) {
    const unseen = r.files.filter((f) => !r.static.files.includes(f.file));
    if (!unseen.length) continue;
    const list = unseen.map((f) => `${f.file} (${kb(f.brotli)})`).join(', ');
    console.log(`${r.route} fetches beyond its static imports: ${list}`);
  }
}

async function main() {
  const [dir, flag, jsonFile] = process.argv.slice(2);
  if (!dir || (flag && flag !== '--json')) {
    throw new Error('usage: payload.mjs BUILD_DIR|BUILT_PAGES_DIR [--json FILE]');
  }
  const routes = JSON.parse(readFileSync(new URL('../../web/routes.json', import.meta.url), 'utf8'));
  const results = await measureRoutes(dir, routes);
  printTable(results);
  if (jsonFile) writeFileSync(jsonFile, JSON.stringify({ budget: BUDGET_BROTLI, routes: results }, null, 2));
  process.exit(results.every((r) => r.within) ? 0 : 1);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
