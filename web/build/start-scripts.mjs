// The start-up scripts, built from their TypeScript modules like the rest of the page set: the
// theme script goes inline into every document (the pack step hashes it like any inline script);
// the link script is a file of the store that the shell reads and completes with its channel key.
import { build } from 'esbuild';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** Store path of the link script; native/app/link_script.h reads it from there. */
export const LINK_SCRIPT_PATH = '/_shell/link-opener.js';

async function script(entry) {
  const result = await build({
    entryPoints: [join(webDir, entry)],
    bundle: true,
    minify: true,
    format: 'iife',
    target: 'es2020',
    legalComments: 'none',
    write: false,
    logLevel: 'warning',
  });
  return result.outputFiles[0].text.trim();
}

/** Both scripts as text: { theme, link }. */
export async function startScripts() {
  const [theme, link] = await Promise.all([
    script('src/ui/theme-start.ts'),
    script('src/shell/link-opener-start.ts'),
  ]);
  return { theme, link };
}
