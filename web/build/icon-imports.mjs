// esbuild plugin: each module that imports icons from lucide-preact gets them from their own files.
//
// Through the package's one index every icon file is reachable from every screen that imports any
// icon, so code splitting put the icons of all screens into one chunk that every route loaded.
// Here each importer is handed a small index of its own with its own copy of each icon it names.
// A copy is reached only through its importer, so it lands in the importer's chunk: an icon that
// two screens share is not a file of its own (each file costs a request and compresses alone),
// it travels with each of them, a few hundred bytes twice at most.
import { readFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const PACKAGE = 'lucide-preact';
/** Separates the importer from the icon file in a copy's path. */
const COPY_OF = '?icon=';
const IMPORTS = /import\s*(?:type\s*)?\{([^}]*)\}\s*from\s*['"]lucide-preact['"]/g;

/** Exported name → file of the package's index ("export { default as Name, … } from './x.mjs'"). */
function exportedFiles(dist) {
  const index = readFileSync(join(dist, `${PACKAGE}.mjs`), 'utf8');
  const files = new Map();
  for (const [, names, file] of index.matchAll(/export\s*\{([^}]*)\}\s*from\s*'(\.\/[^']+)'/g)) {
    for (const [, name] of names.matchAll(/default as (\w+)/g)) files.set(name, join(dist, file));
  }
  return files;
}

/** The value names a source imports from the package (type-only names are left out). */
export function importedNames(source) {
  const names = new Set();
  for (const [whole, list] of source.matchAll(IMPORTS)) {
    if (/^import\s*type\b/.test(whole)) continue;
    for (const part of list.split(',')) {
      const name = part.trim().split(/\s+as\s+/)[0];
      if (name && !name.startsWith('type ')) names.add(name);
    }
  }
  return [...names];
}

export function iconImports(webDir) {
  const dist = join(webDir, 'node_modules', PACKAGE, 'dist/esm');
  const files = exportedFiles(dist);
  const index = join(dist, `${PACKAGE}.mjs`);
  return {
    name: 'icon-imports',
    setup(build) {
      build.onResolve({ filter: /^lucide-preact$/ }, (args) => ({
        path: args.importer,
        namespace: 'icon-imports',
      }));
      build.onLoad({ filter: /.*/, namespace: 'icon-imports' }, async (args) => {
        const names = importedNames(await readFile(args.path, 'utf8'));
        const lines = names.map((name) =>
          files.has(name)
            ? `export { default as ${name} } from ${JSON.stringify(`${args.path}${COPY_OF}${files.get(name)}`)};`
            : `export { ${name} } from ${JSON.stringify(index)};`,
        );
        return { contents: lines.join('\n'), loader: 'js', resolveDir: dist };
      });
      build.onResolve({ filter: /\?icon=/, namespace: 'icon-imports' }, (args) => ({
        path: args.path,
        namespace: 'icon-copy',
      }));
      build.onLoad({ filter: /.*/, namespace: 'icon-copy' }, async (args) => {
        const file = args.path.slice(args.path.indexOf(COPY_OF) + COPY_OF.length);
        return { contents: await readFile(file, 'utf8'), loader: 'js', resolveDir: dirname(file) };
      });
    },
  };
}
