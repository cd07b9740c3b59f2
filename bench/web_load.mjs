// The web build's first frame after navigation, served on this machine, where its time goes, and
// its download size.
//   node bench/web_load.mjs [SITE] [LOADS] [QUERY] [WIDTHxHEIGHT@RATIO]
//     SITE: build-web/site (after tools/build-web.sh); LOADS: 9; QUERY: the page's, e.g.
//     "renderer=gpu"; the viewport: 1280x720@1 (CSS pixels and device pixel ratio).
// Each load opens a fresh browser context, so nothing comes from the browser's cache.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { FarmPage, launch } from '../tests/browser/farm_page.mjs';

const site = process.argv[2] ?? 'build-web/site';
const loads = Number(process.argv[3] ?? 9);
const query = process.argv[4] ? `?${process.argv[4].replace(/^\?/, '')}` : '';
const [, width, height, ratio] = (process.argv[5] ?? '1280x720@1').match(/^(\d+)x(\d+)@([\d.]+)$/) ?? [];
if (!width) {
  console.error('the viewport is WIDTHxHEIGHT@RATIO, e.g. 844x390@2');
  process.exit(2);
}

const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
let raw = 0;
let gzipped = 0;
for (const name of readdirSync(site).sort()) {
  const file = join(site, name);
  if (!statSync(file).isFile()) continue;
  const body = readFileSync(file);
  const packed = gzipSync(body, { level: 9 }).length;
  raw += body.length;
  gzipped += packed;
  console.log(`${name.padEnd(12)} ${kb(body.length).padStart(9)}  gzipped ${kb(packed).padStart(9)}`);
}
console.log(`${'all'.padEnd(12)} ${kb(raw).padStart(9)}  gzipped ${kb(gzipped).padStart(9)}`);

// The moments of one load, in ms after navigation: the page's files fetched, the runtime ready
// (wasm compiled, files unpacked: main starts), the title started (the window opens next), the
// renderer made, the first frame drawn and shown to the page, and painted (an upper bound: the
// first task after the animation frame that paints it), and the later pictures fetched after it
// unpacked. Marks a build lacks are left out.
function moments() {
  const at = (name) => performance.getEntriesByName(name)[0];
  const fetched = (file) => performance.getEntriesByType('resource').find((r) => r.name.endsWith(file))?.responseEnd;
  return {
    'index.js fetched': fetched('index.js'),
    'index.wasm fetched': fetched('index.wasm'),
    'index.data fetched': fetched('index.data'),
    'runtime ready (main starts)': window.farmRuntimeReadyMs,
    'session and title started': at('farm-window')?.startTime,
    'window and renderer made': at('farm-renderer')?.startTime,
    'first frame shown': window.farmFirstFrameMs,
    'first frame painted': window.farmFirstPaintMs,
    'later pictures unpacked': window.farmLaterPicturesMs,
  };
}

// Every animation frame's time from navigation on, for the longest wait between two frames in
// the two seconds after the first paint (the renderer and the sound start, the later pictures
// come in then).
function recordFrames() {
  window.farmFrameTimes = [];
  const tick = (now) => {
    window.farmFrameTimes.push(now);
    if (now < 10000) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

function longestWaitAfterPaint() {
  const from = window.farmFirstPaintMs;
  const times = window.farmFrameTimes.filter((t) => t >= from && t <= from + 2000);
  let longest = 0;
  for (let i = 1; i < times.length; ++i) longest = Math.max(longest, times[i] - times[i - 1]);
  return longest;
}

// The cost of a frame once the title has settled: the mean time between animation frames over
// two seconds, and the longest.
function frameTimes() {
  return new Promise((done) => {
    const times = [];
    let last = performance.now();
    const start = last;
    const tick = (now) => {
      times.push(now - last);
      last = now;
      if (now - start < 2000) requestAnimationFrame(tick);
      else done({ mean: times.reduce((a, b) => a + b, 0) / times.length, worst: Math.max(...times) });
    };
    requestAnimationFrame(tick);
  });
}

const run = await launch({ root: site });
const samples = [];
const waits = [];
const frames = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await run.browser.newContext({
      viewport: { width: Number(width), height: Number(height) },
      deviceScaleFactor: Number(ratio),
    });
    await context.addInitScript(recordFrames);
    const farm = new FarmPage(await context.newPage());
    const cdp = await context.newCDPSession(farm.page);
    await cdp.send('Performance.enable');
    await farm.page.goto(run.url + query);
    await farm.page.waitForFunction(() => window.farmFirstFrameMs !== undefined, null, { timeout: 20000 });
    await farm.page.waitForFunction(() => window.farmFirstPaintMs !== undefined);
    // A build with them fetches the later pictures once the first frame is painted.
    await farm.page.waitForFunction(() => window.farmLaterPicturesMs !== undefined, null, { timeout: 5000 }).catch(() => {});
    await farm.page.waitForFunction(() => performance.now() > window.farmFirstPaintMs + 2000);
    samples.push(await farm.page.evaluate(moments));
    waits.push(await farm.page.evaluate(longestWaitAfterPaint));
    // The page's main thread over those seconds: how much of it the frames take.
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    const frame = await farm.page.evaluate(frameTimes);
    frame.busy = (await busy() - before) / 2;
    frames.push(frame);
    await context.close();
  }
} finally {
  await run.close();
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`${loads} loads of ${run.url}${query} at ${width}x${height}, device pixel ratio ${ratio}, ` +
            `load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log(`${'median ms after navigation'.padEnd(30)} median   best  worst`);
for (const name of Object.keys(samples[0])) {
  const values = samples.map((s) => s[name]).filter((v) => v !== undefined);
  if (values.length === 0) continue;
  values.sort((a, b) => a - b);
  const cells = [median(values), values[0], values[values.length - 1]].map((v) => v.toFixed(0).padStart(6));
  console.log(`${name.padEnd(30)} ${cells.join(' ')}`);
}
console.log(`longest wait between frames in the 2 s after the first paint: median ${median(waits).toFixed(0)} ms, ` +
            `worst ${Math.max(...waits).toFixed(0)} ms`);
console.log(`settled title: the main thread busy ${(median(frames.map((f) => f.busy)) * 100).toFixed(0)}% of the time; ` +
            `frames median ${median(frames.map((f) => f.mean)).toFixed(1)} ms apart, ` +
            `median worst ${median(frames.map((f) => f.worst)).toFixed(1)} ms`);
const first = samples.map((s) => s['first frame shown']).sort((a, b) => a - b);
console.log(`first frame after navigation, ${loads} loads: median ${median(first).toFixed(0)} ms, ` +
            `best ${first[0].toFixed(0)} ms, worst ${first[first.length - 1].toFixed(0)} ms`);
