// The web build's first frame after navigation, served on this machine, where its time goes, and
// its download size; beside it, in the same run, a bare SDL page that clears and presents once
// (bench/web_bare_page.cpp, built here with the game's own libraries), and the game's second
// visit, started from its service worker's cache.
//   node bench/web_load.mjs [SITE] [LOADS] [QUERY] [WIDTHxHEIGHT@RATIO]
//     SITE: build-web/site (after tools/build-web.sh); LOADS: 9; QUERY: the page's, e.g.
//     "renderer=gpu"; the viewport: 1280x720@1 (CSS pixels and device pixel ratio).
// Each first visit opens a fresh browser context, so nothing comes from the browser's cache.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { FarmPage, launch } from '../tests/browser/farm_page.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..');

// The bare page, linked against the SDL2 that tools/build-web-deps.sh built for the game, its
// JavaScript minified as the game's is (tools/web-minifier.sh).
function buildBarePage() {
  const out = join(repo, 'build-web', 'bare');
  mkdirSync(out, { recursive: true });
  const env = { ...process.env, NODE_PATH: process.env.NODE_PATH ?? '/usr/share/nodejs' };
  const prefix = execFileSync(join(repo, 'tools', 'build-web-deps.sh'), { env, encoding: 'utf8' }).trim();
  env.EM_CLOSURE_COMPILER = execFileSync(join(repo, 'tools', 'web-minifier.sh'), { env, encoding: 'utf8' }).trim();
  execFileSync('emcc', [
    join(repo, 'bench', 'web_bare_page.cpp'), '-O3', '--closure', '1', '-sENVIRONMENT=web', '-sALLOW_MEMORY_GROWTH=1',
    '-sMINIFY_HTML=0',
    `-I${prefix}/include/SDL2`, `${prefix}/lib/libSDL2.a`,
    `-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${join(repo, 'web', 'library_funcs.txt')}`,
    `--shell-file=${join(repo, 'bench', 'web_bare_shell.html')}`, '-o', join(out, 'index.html'),
  ], { env, stdio: 'inherit' });
  return out;
}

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
  const fetched = (file) => performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname.endsWith(file))?.responseEnd;
  return {
    'index.js fetched': fetched('index.js'),
    'index.wasm fetched': fetched('index.wasm'),
    'index.data fetched': fetched('index.data'),
    // The first scene's pictures for this screen (the first package of them the page asks for).
    'its screen\'s pictures fetched': performance.getEntriesByType('resource').find((r) => /\/window-[^/]*\.data/.test(r.name))?.responseEnd,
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

const bare = await launch({ root: buildBarePage() });
const run = await launch({ root: site });
let bareFirst = [];
let secondVisit = [];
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
    // Beside each of the game's loads, one of the bare page and one second visit, so the
    // machine's load weighs on all three alike.
    bareFirst.push(...(await firstFrames(bare.url, 1)));
    secondVisit.push(...(await firstFrames(run.url + query, 1, { secondVisit: true })));
  }
} finally {
  await run.close();
  await bare.close();
}

// A page's first frame after navigation, `loads` times, each in a fresh context; with
// `secondVisit`, the second navigation's in each context, once the first has kept the game for
// offline (the worker's cache: nothing from the network).
async function firstFrames(url, loads, { secondVisit = false } = {}) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await run.browser.newContext({
      viewport: { width: Number(width), height: Number(height) },
      deviceScaleFactor: Number(ratio),
    });
    const page = await context.newPage();
    const load = async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.farmFirstFrameMs !== undefined, null, { timeout: 20000 });
      return page.evaluate(() => ({ ready: window.farmRuntimeReadyMs, first: window.farmFirstFrameMs }));
    };
    let time = await load();
    if (secondVisit) {
      const kept = () => page.evaluate(async () => (await caches.keys()).length > 0 &&
                                                 (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated');
      for (const until = Date.now() + 30000; !(await kept());) {
        if (Date.now() > until) throw new Error('the game was never kept for offline');
        await page.waitForTimeout(100);
      }
      time = await load();
      if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) throw new Error('not from the cache');
    }
    times.push(time);
    await context.close();
  }
  return times;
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
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(sorted).toFixed(0)} ms, best ${sorted[0].toFixed(0)} ms, worst ${sorted[sorted.length - 1].toFixed(0)} ms`;
};
console.log(`first frame after navigation, ${loads} loads: ${summary(first)}`);
const bareFrames = bareFirst.map((t) => t.first);
console.log(`bare SDL page (one clear and present), ${loads} loads: ${summary(bareFrames)}`);
console.log(`the game against the bare page: ${(median(first) / median(bareFrames)).toFixed(2)}x`);
console.log(`second visit, from the service worker's cache, ${loads} loads: ${summary(secondVisit.map((t) => t.first))}; ` +
            `runtime ready: median ${median(secondVisit.map((t) => t.ready)).toFixed(0)} ms`);
