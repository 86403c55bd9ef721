// @vitest-environment node
import { build, type Metafile } from 'esbuild';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { iconImports } from '../../build/icon-imports.mjs';

const webDir = resolve(__dirname, '../..');

// Two screens loaded on demand share an icon; one of them also has a second module using it.
const FIXTURE: Record<string, string> = {
  'entry.ts': "export const load = [() => import('./First'), () => import('./Second')];",
  'First.tsx': [
    "import { Check, Mail } from 'lucide-preact';",
    "import { Row } from './Row';",
    'export const First = () => <div><Check /><Mail /><Row /></div>;',
  ].join('\n'),
  'Row.tsx': "import { Check } from 'lucide-preact';\nexport const Row = () => <Check />;",
  'Second.tsx': "import { Check as Tick } from 'lucide-preact';\nexport const Second = () => <Tick />;",
};

describe('icon imports under code splitting', () => {
  let dir: string;
  let outputs: Metafile['outputs'];

  beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), 'icon-imports-'));
    for (const [name, source] of Object.entries(FIXTURE)) writeFileSync(join(dir, name), source);
    const result = await build({
      entryPoints: [join(dir, 'entry.ts')],
      bundle: true,
      splitting: true,
      format: 'esm',
      jsx: 'automatic',
      jsxImportSource: 'preact',
      outdir: join(dir, 'out'),
      metafile: true,
      write: false,
      nodePaths: [join(webDir, 'node_modules')],
      plugins: [iconImports(webDir)],
      logLevel: 'silent',
    });
    outputs = result.metafile.outputs;
  });

  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  const screenOf = (inputs: string[], name: string) => inputs.some((input) => input.endsWith(`${name}.tsx`));

  it('puts each icon in the chunk of the screen that uses it, never in a file of its own', () => {
    const chunks = Object.values(outputs).map((output) => Object.keys(output.inputs));
    const withIcon = (icon: string) =>
      chunks.filter((inputs) => inputs.some((input) => input.endsWith(`/icons/${icon}.mjs`)));
    // The shared icon travels with both screens; the other only with the screen that names it.
    expect(withIcon('check').map((inputs) => [screenOf(inputs, 'First'), screenOf(inputs, 'Second')])).toEqual(
      expect.arrayContaining([
        [true, false],
        [false, true],
      ]),
    );
    expect(withIcon('check')).toHaveLength(2);
    expect(withIcon('mail').map((inputs) => screenOf(inputs, 'First'))).toEqual([true]);
  });

  it('leaves out the icons nobody imports', () => {
    const inputs = Object.values(outputs).flatMap((output) => Object.keys(output.inputs));
    const icons = new Set(
      inputs.filter((input) => input.includes('/icons/')).map((input) => input.replace(/^.*\/icons\//, '')),
    );
    expect([...icons].sort()).toEqual(['check.mjs', 'mail.mjs']);
  });
});
