// Page build: the page code split by route, two style sheets, the fonts, the static media (one of
// them drawn here), the shell's link script and one HTML document per route of routes.json.
// Usage: node build/build.mjs --out DIR --settings FILE
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BRIDGE_SCREEN, bundleScripts } from './bundle.mjs';
import { documentFor, notFoundDocument } from './frame.mjs';
import { fontFaces } from './fonts.mjs';
import { haloImage } from './halo-image.mjs';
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
  write(out, '/splash-halo.png', haloImage());
  return shortHash(readFileSync(join(assets, 'icon')));
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const settings = readSettings(args.settings);
  const out = resolve(args.out);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });

  const start = await startScripts();
  write(out, LINK_SCRIPT_PATH, start.link);
  const scripts = await bundleScripts(webDir, out, settings);
  const frame = {
    settings,
    themeScript: start.theme,
    styles: [fonts(out), styles(out)],
    iconHash: media(out),
  };
  frame.fontPreload = frame.styles[0].preload;
  frame.styles = frame.styles.map((s) => (typeof s === 'string' ? s : s.path));

  const pages = [
    ...Object.entries(routes.local),
    ...routes.bridged.map((route) => [route, BRIDGE_SCREEN]),
  ];
  for (const [route, screen] of pages) {
    write(out, `${route}index.html`, documentFor(frame, route, scripts.scriptsFor(screen)));
  }
  // The not-found documents carry their screen in the markup: the runtime alone.
  for (const doc of routes.notFound) {
    write(out, doc, notFoundDocument(frame, scripts.scriptsFor(null)));
  }
}

main().catch((err) => {
  console.error(`page build failed: ${err.message}`);
  process.exit(1);
});
