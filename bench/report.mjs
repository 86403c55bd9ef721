// The one report of `make bench`: every figure of one run beside its anchor and budget, as
// Markdown and JSON. Reads what scripts/bench left in RESULTS_DIR.
// Usage: node bench/report.mjs RESULTS_DIR REPORT_DIR
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { desktopFigures } from './desktop/report.mjs';

const [results, reportDir] = process.argv.slice(2);
if (!results || !reportDir) {
  throw new Error('usage: report.mjs RESULTS_DIR REPORT_DIR');
}
const read = (name) => (existsSync(join(results, name)) ? readFileSync(join(results, name), 'utf8') : null);
const json = (name) => {
  const text = read(name);
  return text === null ? null : JSON.parse(text);
};

/** A figure beside its anchor: `within` is null when there is no budget to hold it to. */
function row(figure, value, unit, anchor, anchorValue, budget, within) {
  return { figure, value, unit, anchor, anchorValue, budget, within };
}
const ratio = (a, b) => (a !== null && b ? a / b : null);
const atMost = (value, limit) => value !== null && value <= limit;

function desktopRows() {
  const variants = ['mercavo', 'minibrowser', 'minibrowser-same-policy', 'minibrowser-same-policy-sandbox'];
  const dir = join(results, 'desktop');
  if (!existsSync(dir)) return { rendering: null, variants: [], rows: [] };
  const rendering = read('desktop/rendering')?.trim() ?? null;
  const figures = desktopFigures(dir, variants);
  const [ours, minibrowser, same, sameSandbox] = figures;
  const policy = `compositing ${rendering}`;
  const rows = [
    row('First paint of the start page', ours.firstPaintMs, 'ms', 'MiniBrowser, its default rendering',
      minibrowser.firstPaintMs, '≤ 0.5×', atMost(ratio(ours.firstPaintMs, minibrowser.firstPaintMs), 0.5)),
    row('First paint of the start page', ours.firstPaintMs, 'ms', `MiniBrowser, ${policy} like the window`,
      same.firstPaintMs, '≤ 1.0×', atMost(ratio(ours.firstPaintMs, same.firstPaintMs), 1.0)),
    row('First paint of the start page', ours.firstPaintMs, 'ms',
      `MiniBrowser, ${policy} and sandbox like the window`, sameSandbox.firstPaintMs, '—', null),
    row('Window on screen', ours.windowMs, 'ms', 'MiniBrowser, its default rendering',
      minibrowser.windowMs, `no white frame (${ours.whiteFrames} of ${ours.runs} runs showed one)`,
      ours.runs > 0 && ours.whiteFrames === 0),
    row('PSS of the process tree, start page shown', ours.pssMiB, 'MiB',
      'MiniBrowser, its default rendering', minibrowser.pssMiB, '≤ 0.55×',
      atMost(ratio(ours.pssMiB, minibrowser.pssMiB), 0.55)),
    row('PSS of the process tree, start page shown', ours.pssMiB, 'MiB',
      `MiniBrowser, ${policy} like the window`, same.pssMiB, '—', null),
    row('RSS of the process tree, start page shown', ours.rssMiB, 'MiB',
      'MiniBrowser, its default rendering', minibrowser.rssMiB, '—', null),
    row('CPU over the start page’s 12.5 s (all processes)', ours.cpuSeconds, 's',
      `MiniBrowser showing the same page, ${policy}`, same.cpuSeconds, '≤ 2 s',
      atMost(ours.cpuSeconds, 2)),
  ];
  return { rendering, variants: figures, rows };
}

function pageRows() {
  // Written by bench/pages/payload.mjs: what each route's document fetched in Chromium.
  const payload = json('payload.json');
  if (!payload) return [];
  // Routes whose documents load the same files (the bridged ones, the placeholders) share a row.
  const groups = new Map();
  for (const r of payload.routes) {
    const key = r.files.map((f) => f.file).join(' ');
    groups.set(key, [...(groups.get(key) ?? []), r]);
  }
  return [...groups.values()].map(([r, ...same]) => {
    const name = same.length ? `${r.route} and ${same.length} more routes loading the same` : r.route;
    const parts = `JS ${(r.js.brotli / 1024).toFixed(1)} + CSS ${(r.css.brotli / 1024).toFixed(1)} KB`;
    const who = r.signedIn ? ', signed in' : '';
    const idle = r.prefetchedWhenIdle?.files.length
      ? `; then ${(r.prefetchedWhenIdle.brotli / 1024).toFixed(1)} KB prefetched when idle`
      : '';
    return row(`Payload of ${name} (${parts}${who}${idle})`, r.brotli / 1024, 'KB Brotli', 'page budget',
      payload.budget / 1024, `≤ ${payload.budget / 1024} KB`, r.within);
  });
}

function storeRows() {
  const store = json('store.json');
  if (!store) return [];
  const find = (name) => store.benchmarks.find((b) => b.name === name);
  const load = find('BM_PageLoad');
  const copy = find('BM_PageLoadMemcpy');
  if (!load || !copy) return [];
  return [
    row(`Store handler, one page load (/login/, ${load.requests} requests), CPU`, load.cpu_time, 'µs',
      'memcpy of the same bytes', copy.cpu_time, '—', null),
  ];
}

function backendRows() {
  const text = read('backend.txt');
  if (!text) return [];
  const pattern = /^(.+?)\s+(\d+) req\/s\s+median ([\d.]+) ms\s+p95 ([\d.]+) ms/;
  return text
    .split('\n')
    .map((line) => pattern.exec(line))
    .filter(Boolean)
    .flatMap(([, name, rate, median, p95]) => [
      row(`Local backend: ${name.trim()}, median`, Number(median), 'ms', `p95 ${p95} ms, ${rate} req/s`,
        null, '< 2 ms', Number(median) < 2),
    ]);
}

function fcpRows() {
  const fcp = json('fcp.json');
  if (!fcp) return [];
  return [row(`Chromium first contentful paint of ${fcp.route} (${fcp.runs} runs)`, fcp.medianMs, 'ms',
    `min ${fcp.minMs.toFixed(0)}, max ${fcp.maxMs.toFixed(0)} ms`, null, '—', null)];
}

const number = (value) => {
  if (value === null || value === undefined) return '—';
  if (Math.abs(value) >= 100) return value.toFixed(0);
  if (Math.abs(value) >= 10) return value.toFixed(1);
  return value.toFixed(2);
};
const verdict = (within) => (within === null ? '' : within ? 'within' : '**OVER**');

function table(rows) {
  const lines = ['| figure | value | anchor | anchor value | ratio | budget | |', '|---|---:|---|---:|---:|---|---|'];
  for (const r of rows) {
    const anchorValue = r.anchorValue === null ? '' : `${number(r.anchorValue)} ${r.unit}`;
    const shownRatio = r.anchorValue ? `${ratio(r.value, r.anchorValue).toFixed(2)}×` : '';
    lines.push(`| ${r.figure} | ${number(r.value)} ${r.unit} | ${r.anchor} | ${anchorValue} | ${shownRatio} | ${r.budget} | ${verdict(r.within)} |`);
  }
  return lines.join('\n');
}

const desktop = desktopRows();
const sections = [
  ['Desktop window (medians of alternating runs)', desktop.rows],
  ['Pages: what each route’s document loads', pageRows()],
  ['Content store', storeRows()],
  ['Local backend', backendRows()],
  ['Pages in Chromium', fcpRows()],
];
const machine = {
  date: new Date().toISOString(),
  cpus: cpus().length,
  loadAverage: loadavg().map((n) => Number(n.toFixed(2))),
  rendering: desktop.rendering,
};
const markdown = [
  '# Benchmark report',
  '',
  `${machine.date}: ${machine.cpus} CPUs, load average ${machine.loadAverage.join(' / ')} at the end; ` +
    `the window composites with the GPU: ${machine.rendering ?? 'not measured'}.`,
  ...sections.flatMap(([title, rows]) => (rows.length ? ['', `## ${title}`, '', table(rows)] : [])),
  '',
].join('\n');

mkdirSync(reportDir, { recursive: true });
writeFileSync(join(reportDir, 'report.md'), markdown);
writeFileSync(
  join(reportDir, 'report.json'),
  JSON.stringify({ machine, desktopVariants: desktop.variants, sections: Object.fromEntries(sections) }, null, 2),
);
console.log(markdown);
console.log(`report: ${join(reportDir, 'report.md')} and report.json`);
