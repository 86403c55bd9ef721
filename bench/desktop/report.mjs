// Medians of the paint probe's JSON lines per variant, and the window's ratio to the others.
// Usage: node report.mjs DIR VARIANT... (DIR holds VARIANT.jsonl files).
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const median = (values) => {
  const sorted = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

/** One row per variant: runs, medians (ms, MiB, CPU s) and whether any run showed a white frame. */
export function desktopFigures(dir, variants) {
  return variants.map((variant) => {
    const file = join(dir, `${variant}.jsonl`);
    const samples = existsSync(file)
      ? readFileSync(file, 'utf8')
          .split('\n')
          // Services the run's session bus starts (the accessibility registry) share its output.
          .filter((line) => line.startsWith('{'))
          .map((line) => JSON.parse(line))
      : [];
    const of = (key, scale = 1) => {
      const value = median(samples.map((s) => s[key]));
      return value === null ? null : value * scale;
    };
    return {
      variant,
      runs: samples.length,
      windowMs: of('window_ms'),
      firstPaintMs: of('first_paint_ms'),
      rssMiB: of('rss_kib', 1 / 1024),
      pssMiB: of('pss_kib', 1 / 1024),
      cpuSeconds: of('cpu_ms', 1 / 1000),
      processes: of('processes'),
      whiteFrames: samples.filter((s) => s.white_before_paint).length,
    };
  });
}

const fixed = (value, digits) => (value === null ? '—' : value.toFixed(digits));

function main() {
  const [dir, ...variants] = process.argv.slice(2);
  const rows = desktopFigures(dir, variants);
  console.log(
    'variant                          runs  window ms  first paint ms  RSS MiB  PSS MiB  CPU s  white',
  );
  for (const r of rows) {
    console.log(
      `${r.variant.padEnd(32)}${String(r.runs).padStart(5)}${fixed(r.windowMs, 0).padStart(11)}` +
        `${fixed(r.firstPaintMs, 0).padStart(16)}${fixed(r.rssMiB, 1).padStart(9)}` +
        `${fixed(r.pssMiB, 1).padStart(9)}${fixed(r.cpuSeconds, 2).padStart(7)}` +
        `${String(r.whiteFrames).padStart(7)}`,
    );
  }
  const [ours, ...others] = rows;
  for (const other of others) {
    const ratio = (key) => fixed(ours[key] !== null && other[key] ? ours[key] / other[key] : null, 3);
    console.log(
      `${ours.variant} / ${other.variant}: first paint ${ratio('firstPaintMs')}×, ` +
        `RSS ${ratio('rssMiB')}×, PSS ${ratio('pssMiB')}×`,
    );
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) main();
