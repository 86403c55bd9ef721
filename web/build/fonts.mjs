// Inter as seven WOFF2 subsets (variable weight, normal style) plus the metric-matched fallback face.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const FALLBACK_FACE =
  '@font-face{font-family:"Inter Fallback";src:local("Arial");ascent-override:90.44%;' +
  'descent-override:22.52%;line-gap-override:0%;size-adjust:107.12%}';

/** Reads the package's @font-face rules and rewrites them to the family "Inter" under /_app/fonts/. */
export function fontFaces(webDir) {
  const pkg = join(webDir, 'node_modules/@fontsource-variable/inter');
  const source = readFileSync(join(pkg, 'wght.css'), 'utf8');
  const files = [];
  let preload = '';
  const faces = [...source.matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body]) => {
    const file = /url\(\.\/files\/([^)]+)\)/.exec(body)[1];
    const path = `/_app/fonts/${file}`;
    files.push({ source: join(pkg, 'files', file), path });
    if (file === 'inter-latin-wght-normal.woff2') preload = path;
    const range = /unicode-range:\s*([^;]+);/.exec(body)[1].trim();
    return (
      `@font-face{font-family:"Inter";font-style:normal;font-display:swap;font-weight:100 900;` +
      `src:url(${path}) format("woff2");unicode-range:${range}}`
    );
  });
  if (faces.length !== 7 || !preload) throw new Error('unexpected Inter font package layout');
  return { css: faces.join('\n') + '\n' + FALLBACK_FACE + '\n', files, preload };
}
