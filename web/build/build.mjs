// Page build: one bundle, two style sheets, the fonts, the static media, the shell's link script and
// one HTML document per route of routes.json. Usage: node build/build.mjs --out DIR --settings FILE
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { documentFor, notFoundDocument } from './frame.mjs';
import { fontFaces } from './fonts.mjs';
import { LINK_SCRIPT_PATH, startScripts } from './start-scripts.mjs';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const routes = JSON.parse(readFileSync(join(webDir, 'routes.json'), 'utf8'));

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!args.out || !args.settings) {
    throw new Error('usage: build.mjs --out DIR --settings FILE');
  }
  return args;
}

/** Settings file: JSON; `backendKeyFile` names a file holding the key when `backendKey` is empty. */
function readSettings(file) {
  const s = JSON.parse(readFileSync(file, 'utf8'));
  if (!s.backendKey && s.backendKeyFile) s.backendKey = readFileSync(s.backendKeyFile, 'utf8').trim();
  delete s.backendKeyFile;
  for (const [k, v] of Object.entries(s)) {
    if (typeof v !== 'string') throw new Error(`setting ${k} must be a string`);
  }
  return s;
}

const shortHash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function write(out, urlPath, bytes) {
  const file = join(out, urlPath);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, bytes);
}

async function bundle(out, settings) {
  const result = await build({
    entryPoints: [join(webDir, 'src/main.tsx')],
    bundle: true,
    minify: true,
    format: 'iife',
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    legalComments: 'none',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(settings) },
    write: false,
    logLevel: 'warning',
  });
  const js = result.outputFiles[0].contents;
  const path = `/_app/app-${shortHash(js)}.js`;
  write(out, path, js);
  return path;
}

function styles(out) {
  const css = execFileSync(
    join(webDir, 'node_modules/.bin/tailwindcss'),
    ['-i', join(webDir, 'src/ui/styles.css'), '--minify'],
    { cwd: webDir, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  const path = `/_app/app-${shortHash(css)}.css`;
  write(out, path, css);
  return path;
}

function fonts(out) {
  const { css, files, preload } = fontFaces(webDir);
  for (const f of files) write(out, f.path, readFileSync(f.source));
  const path = `/_app/fonts-${shortHash(css)}.css`;
  write(out, path, css);
  return { path, preload };
}

function media(out) {
  const assets = join(webDir, 'assets');
  for (const name of ['mercavo-icon.png', 'mercavo-icon.svg', 'icon', 'opengraph-image']) {
    write(out, `/${name}`, readFileSync(join(assets, name)));
  }
  return shortHash(readFileSync(join(assets, 'icon')));
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const settings = readSettings(args.settings);
  const out = resolve(args.out);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });

  const scripts = await startScripts();
  write(out, LINK_SCRIPT_PATH, scripts.link);
  const frame = {
    settings,
    themeScript: scripts.theme,
    script: await bundle(out, settings),
    styles: [fonts(out), styles(out)],
    iconHash: media(out),
  };
  frame.fontPreload = frame.styles[0].preload;
  frame.styles = frame.styles.map((s) => (typeof s === 'string' ? s : s.path));

  const pages = [...Object.keys(routes.local), ...routes.bridged];
  for (const route of pages) write(out, `${route}index.html`, documentFor(frame, route));
  for (const doc of routes.notFound) write(out, doc, notFoundDocument(frame));
}

main().catch((err) => {
  console.error(`page build failed: ${err.message}`);
  process.exit(1);
});
