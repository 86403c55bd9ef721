// Page build: the script modules (a runtime and one chunk per lazily loaded screen), two style
// sheets, the fonts, the static media and one HTML document per route of routes.json.
// Usage: node build/build.mjs --out DIR --settings FILE
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { documentFor, notFoundDocument } from './frame.mjs';
import { fontFaces } from './fonts.mjs';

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

/**
 * Icons straight from their own modules. Through the package's index every icon used anywhere
 * would share one chunk and reach every route; this way a chunk holds the icons its own modules
 * import. Each `import { A, B } from 'lucide-preact'` in the pages becomes a module that
 * re-exports just those icons.
 */
function lucideIcons() {
  const dir = join(webDir, 'node_modules/lucide-preact/dist/esm');
  const files = new Map();
  const index = readFileSync(join(dir, 'lucide-preact.mjs'), 'utf8');
  for (const [, names, file] of index.matchAll(/export \{([^}]+)\} from '(\.\/icons\/[^']+)'/g)) {
    for (const part of names.split(',')) files.set(part.trim().split(/\s+as\s+/)[1], join(dir, file));
  }
  return {
    name: 'lucide-icons',
    setup(b) {
      b.onResolve({ filter: /^lucide-preact$/ }, ({ importer }) =>
        importer.startsWith(join(webDir, 'src')) ? { path: importer, namespace: 'lucide-icons' } : undefined,
      );
      b.onLoad({ filter: /.*/, namespace: 'lucide-icons' }, ({ path }) => {
        const source = readFileSync(path, 'utf8');
        const imports = [...source.matchAll(/import\s*\{([^}]*)\}\s*from\s*'lucide-preact'/g)];
        const names = imports.flatMap(([, list]) =>
          list
            .split(',')
            .map((n) => n.trim())
            .filter(Boolean),
        );
        const lines = names.map((entry) => {
          const [name, local = name] = entry.split(/\s+as\s+/);
          if (!files.has(name)) throw new Error(`${path}: no icon ${name} in lucide-preact`);
          return `export { default as ${local} } from ${JSON.stringify(files.get(name))};`;
        });
        return { contents: lines.join('\n'), resolveDir: dir };
      });
    },
  };
}

/**
 * The shared runtime (`app-*.js`) and one chunk per screen loaded on demand, as ES modules. Each
 * route's document preloads the runtime's chunks and its own screen's, so nothing waits on a
 * second round of requests; every other screen stays out of the route's payload.
 */
async function bundle(out, settings) {
  const result = await build({
    entryPoints: [{ in: join(webDir, 'src/main.tsx'), out: 'app' }],
    // The metafile's paths are relative to this folder.
    absWorkingDir: webDir,
    bundle: true,
    splitting: true,
    minify: true,
    format: 'esm',
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    legalComments: 'none',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(settings) },
    outdir: join(out, '_app'),
    entryNames: '[name]-[hash]',
    chunkNames: 'chunk-[hash]',
    metafile: true,
    plugins: [lucideIcons()],
    write: false,
    logLevel: 'warning',
  });
  const urlOf = (file) => `/${relative(out, file).split(sep).join('/')}`;
  for (const file of result.outputFiles) write(out, urlOf(file.path), file.contents);

  const outputs = Object.entries(result.metafile.outputs).filter(([file]) => file.endsWith('.js'));
  const byFile = new Map(outputs.map(([file, meta]) => [resolve(webDir, file), meta]));
  /** A chunk's file and the files of every chunk it imports statically. */
  const closure = (file, seen = new Set()) => {
    if (seen.has(file)) return seen;
    seen.add(file);
    for (const i of byFile.get(file)?.imports ?? []) {
      if (i.kind === 'import-statement') closure(resolve(webDir, i.path), seen);
    }
    return seen;
  };
  const [entryFile] = outputs.find(([, meta]) => meta.entryPoint?.endsWith('src/main.tsx')) ?? [];
  if (!entryFile) throw new Error('no entry chunk');
  const runtime = closure(resolve(webDir, entryFile));
  // A screen lives in a file named after it; its chunk is the one made for that file.
  const screenChunks = new Map();
  for (const [file, meta] of outputs) {
    const name = meta.entryPoint?.match(/\/([A-Za-z]+)\.tsx$/)?.[1];
    if (!name || file === entryFile) continue;
    screenChunks.set(
      name,
      [...closure(resolve(webDir, file))].filter((f) => !runtime.has(f)),
    );
  }
  const entry = urlOf(resolve(webDir, entryFile));
  const shared = [...runtime].map(urlOf).filter((url) => url !== entry);
  return {
    script: entry,
    preloads: (screen) => [...shared, ...(screenChunks.get(screen) ?? []).map(urlOf)],
  };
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

  const scripts = await bundle(out, settings);
  const frame = {
    settings,
    script: scripts.script,
    styles: [fonts(out), styles(out)],
    iconHash: media(out),
  };
  frame.fontPreload = frame.styles[0].preload;
  frame.styles = frame.styles.map((s) => (typeof s === 'string' ? s : s.path));

  const pages = [...Object.keys(routes.local), ...routes.bridged];
  const preloads = (route) => scripts.preloads(routes.local[route]);
  for (const route of pages)
    write(out, `${route}index.html`, documentFor({ ...frame, preloads: preloads(route) }, route));
  for (const doc of routes.notFound) write(out, doc, notFoundDocument({ ...frame, preloads: scripts.preloads(null) }));
}

main().catch((err) => {
  console.error(`page build failed: ${err.message}`);
  process.exit(1);
});
