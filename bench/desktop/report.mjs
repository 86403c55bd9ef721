// Prints medians of the probe's JSON lines per variant, and the window's ratio to each other.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, ...variants] = process.argv.slice(2);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const rows = variants.map((variant) => {
  const samples = readFileSync(join(dir, `${variant}.jsonl`), 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));
  return {
    variant,
    runs: samples.length,
    paint: median(samples.map((s) => s.first_paint_ms)),
    rss: median(samples.map((s) => s.rss_kib)) / 1024,
    pss: median(samples.map((s) => s.pss_kib)) / 1024,
    processes: median(samples.map((s) => s.processes)),
  };
});

console.log('variant               runs  first paint ms  RSS MiB  PSS MiB  processes');
for (const r of rows) {
  console.log(
    `${r.variant.padEnd(22)}${String(r.runs).padStart(4)}${r.paint.toFixed(0).padStart(16)}` +
      `${r.rss.toFixed(1).padStart(9)}${r.pss.toFixed(1).padStart(9)}${String(r.processes).padStart(11)}`,
  );
}
const [ours, ...others] = rows;
for (const other of others) {
  console.log(
    `${ours.variant} / ${other.variant}: first paint ${(ours.paint / other.paint).toFixed(3)}×, ` +
      `RSS ${(ours.rss / other.rss).toFixed(3)}×, PSS ${(ours.pss / other.pss).toFixed(3)}×`,
  );
}
