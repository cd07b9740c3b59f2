// The main thread's own time (CPU time, from a Chromium trace) in a first visit of two or more web
// builds, loads of each interleaved in one browser. On a machine loaded by other work the wall
// clock swings by tens of ms from load to load; the time the thread itself ran swings far less,
// so this shows a change of a few percent that bench/web_compare.mjs cannot.
//   node bench/web_cpu.mjs ROUNDS SITE...
// Prints the medians, in ms: the main thread's time before main starts (the page, index.js, the
// wasm's compile, the package), that of the task that runs main up to the first frame, the part
// of it V8 spent compiling wasm functions on their first call, and that task's and the first
// frame's wall-clock time.
import { readFileSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch } from '../tests/browser/farm_page.mjs';

const [rounds, ...sites] = process.argv.slice(2);
if (!(Number(rounds) > 0) || sites.length === 0) {
  console.error('usage: node bench/web_cpu.mjs ROUNDS SITE...');
  process.exit(2);
}

const kCategories = ['devtools.timeline', 'v8', 'v8.wasm', 'disabled-by-default-devtools.timeline', 'loading'];
const traceFile = join(tmpdir(), `farm-web-cpu-${process.pid}.json`);

// The figures of one trace: the page's main thread is the one that instantiated the wasm.
function figures(events, firstFrameMs) {
  const instantiate = events.find((e) => e.name === 'wasm.AsyncInstantiate');
  if (!instantiate) throw new Error('no wasm instantiated in the trace');
  const onMain = events.filter((e) => e.pid === instantiate.pid && e.tid === instantiate.tid && e.ph === 'X');
  const within = (outer, e) => e.ts >= outer.ts && e.ts <= outer.ts + outer.dur;
  const tasks = onMain.filter((e) => e.name === 'RunTask');
  // main runs in the task that compiles most of the wasm's functions on their first call: the
  // one that instantiated it, or a later one where the page instantiates a module it compiled.
  const lazy = onMain.filter((e) => e.name === 'wasm.CompileLazy');
  const lazyIn = (t) => lazy.filter((e) => within(t, e)).length;
  const mainTask = tasks.filter((t) => t.ts >= instantiate.ts || within(t, instantiate))
    .reduce((best, t) => (lazyIn(t) > lazyIn(best) ? t : best));
  const cpu = (e) => (e.tdur ?? e.dur) / 1000;
  const sum = (list) => list.reduce((total, e) => total + cpu(e), 0);
  return {
    'before main': sum(tasks.filter((t) => t.ts < mainTask.ts)),
    'main to first frame': cpu(mainTask),
    'of it, lazy compile': sum(onMain.filter((e) => e.name === 'wasm.CompileLazy' && within(mainTask, e))),
    'its wall time': mainTask.dur / 1000,
    'first frame (wall)': firstFrameMs,
  };
}

async function visit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.goto('about:blank');
    await browser.startTracing(page, { path: traceFile, categories: kCategories });
    await page.goto(url);
    await page.waitForFunction(() => window.farmFirstFrameMs !== undefined, null, { timeout: 20000 });
    const firstFrameMs = await page.evaluate(() => window.farmFirstFrameMs);
    await browser.stopTracing();
    return figures(JSON.parse(readFileSync(traceFile, 'utf8')).traceEvents, firstFrameMs);
  } finally {
    await context.close();
  }
}

const runs = [];
for (const site of sites) runs.push(await launch({ root: site }));
const browser = runs[0].browser;
const results = sites.map(() => []);
try {
  for (let round = 0; round < Number(rounds); ++round) {
    const order = sites.map((_, k) => k);
    if (round % 2) order.reverse();
    for (const k of order) results[k].push(await visit(browser, runs[k].url));
  }
} finally {
  for (const run of runs) await run.close();
  rmSync(traceFile, { force: true });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)].toFixed(1);
console.log(`${rounds} first visits of each, load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log('main thread, median ms');
const names = Object.keys(results[0][0]);
console.log(`  ${'site'.padEnd(28)} ${names.map((n) => n.padStart(20)).join('')}`);
sites.forEach((site, k) => {
  const cells = names.map((n) => median(results[k].map((r) => r[n])).padStart(20));
  console.log(`  ${site.slice(-28).padEnd(28)} ${cells.join('')}`);
});
