// The page code as ES modules split by route: one shared runtime (src/main.tsx and what it imports)
// and one chunk per screen, loaded by the screen registry's dynamic imports. Every document
// preloads the runtime's modules and its own screen's, so nothing waits for a parse to discover
// the next file.
import { build } from 'esbuild';
import { basename, extname, join, posix, relative } from 'node:path';
import { iconImports } from './icon-imports.mjs';

/** What a route shows when it is not a local screen of the route table. */
export const BRIDGE_SCREEN = 'RemoteWebBridgePage';
/** What the registry shows for a screen that has not been built yet. */
const PLACEHOLDER_SCREEN = 'PlaceholderPage';

const APP_DIR = '/_app';

/**
 * Bundles the pages into `out`/_app. Returns `scriptsFor(screen)`: the addresses of every module a
 * document showing that screen loads, the runtime's first (null: the runtime alone).
 */
export async function bundleScripts(webDir, out, settings) {
  const result = await build({
    entryPoints: [join(webDir, 'src/main.tsx')],
    bundle: true,
    splitting: true,
    format: 'esm',
    minify: true,
    target: 'es2020',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    legalComments: 'none',
    define: { __MERCAVO_SETTINGS__: JSON.stringify(settings) },
    outdir: join(out, APP_DIR),
    entryNames: '[name]-[hash]',
    chunkNames: 'chunk-[hash]',
    metafile: true,
    plugins: [iconImports(webDir)],
    absWorkingDir: webDir,
    logLevel: 'warning',
  });
  return routeModules(result.metafile, out, webDir);
}

function routeModules(metafile, out, webDir) {
  const address = (file) => '/' + posix.normalize(relative(out, join(webDir, file)).split('\\').join('/'));
  const outputs = Object.entries(metafile.outputs)
    .filter(([file]) => file.endsWith('.js'))
    .map(([file, output]) => ({ file, address: address(file), ...output }));
  const byFile = new Map(outputs.map((o) => [o.file, o]));

  // A module and every module it imports statically, in load order (dependencies first).
  const closure = (output, seen = new Set()) => {
    if (seen.has(output.file)) return [];
    seen.add(output.file);
    const deps = output.imports
      .filter((i) => i.kind === 'import-statement')
      .flatMap((i) => closure(byFile.get(i.path), seen));
    return [...deps, output.address];
  };

  // The chunk of a screen: the dynamic-import entry that exports the component under its name,
  // preferring the file named after it (a module may re-export another screen's component).
  const screenChunk = (name) => {
    const candidates = outputs.filter((o) => o.entryPoint && o.exports.includes(name));
    return (
      candidates.find((o) => basename(o.entryPoint, extname(o.entryPoint)) === name) ?? candidates[0]
    );
  };

  const runtime = outputs.find((o) => o.entryPoint === 'src/main.tsx');
  if (!runtime) throw new Error('the runtime bundle is missing');
  // The runtime first, then the modules it imports.
  const runtimeModules = [runtime.address, ...closure(runtime).filter((m) => m !== runtime.address)];
  return {
    scriptsFor(screen) {
      // The registry's type lets a screen without a module of its own be only the placeholder.
      const chunk = screen && (screenChunk(screen) ?? screenChunk(PLACEHOLDER_SCREEN));
      if (screen && !chunk) throw new Error(`no module exports the screen ${screen}`);
      if (!chunk) return runtimeModules;
      const seen = new Set(runtimeModules);
      return [...runtimeModules, ...closure(chunk).filter((m) => !seen.has(m))];
    },
  };
}
