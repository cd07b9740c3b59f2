// Two or more web builds' starts side by side, loads of each interleaved in one browser so the
// machine's load weighs on them alike: each round makes a first visit (a fresh context) and a
// second visit (a fresh context, a first load, a wait until the service worker has kept the build,
// then the same address again), and a second visit with the worker stopped before it (as when the
// game is started again later), of every site, in turn, the order reversed every other round.
//   node bench/web_compare.mjs ROUNDS SITE...
// Prints the median of each moment, in ms after navigation.
import { loadavg } from 'node:os';

import { launch } from '../tests/browser/farm_page.mjs';

const [rounds, ...sites] = process.argv.slice(2);
if (!(Number(rounds) > 0) || sites.length === 0) {
  console.error('usage: node bench/web_compare.mjs ROUNDS SITE...');
  process.exit(2);
}

// The moments of one load: the page itself (from the network or the worker), its files fetched,
// the runtime ready (main starts), the title's window opened, the first frame shown.
function moments() {
  const fetched = (file) => performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname.endsWith(file))?.responseEnd;
  return {
    page: performance.getEntriesByType('navigation')[0]?.responseEnd,
    'index.js': fetched('index.js'),
    'index.wasm': fetched('index.wasm'),
    'index.data': fetched('index.data'),
    'its pics': performance.getEntriesByType('resource').find((r) => /\/window-[^/]*\.data/.test(r.name))?.responseEnd,
    ready: window.farmRuntimeReadyMs,
    window: performance.getEntriesByName('farm-window')[0]?.startTime,
    first: window.farmFirstFrameMs,
  };
}

// `second`: false for a first visit, else a second one: 'warm' with the worker still running from
// the first load, 'cold' with it stopped first, as when the game is started again later.
async function visit(browser, url, second) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const load = async () => {
    await page.goto(url);
    await page.waitForFunction(() => window.farmFirstFrameMs !== undefined, null, { timeout: 20000 });
    return page.evaluate(moments);
  };
  let times = await load();
  if (second) {
    const kept = () => page.evaluate(async () => (await caches.keys()).length > 0 &&
                                               (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated');
    for (const until = Date.now() + 30000; !(await kept());) {
      if (Date.now() > until) throw new Error(`${url}: the game was never kept for offline`);
      await page.waitForTimeout(100);
    }
    if (second === 'cold') {
      const cdp = await context.newCDPSession(page);
      await cdp.send('ServiceWorker.enable');
      await cdp.send('ServiceWorker.stopAllWorkers');
      await cdp.detach();
    }
    times = await load();
    if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) throw new Error(`${url}: not from the cache`);
  }
  await context.close();
  return times;
}

const runs = [];
for (const site of sites) runs.push(await launch({ root: site }));
const browser = runs[0].browser;
const kinds = { first: false, second: 'warm', 'second, worker stopped': 'cold' };
const results = sites.map(() => Object.fromEntries(Object.keys(kinds).map((kind) => [kind, []])));
try {
  for (let round = 0; round < Number(rounds); ++round) {
    const order = sites.map((_, k) => k);
    if (round % 2) order.reverse();
    for (const k of order) {
      for (const [kind, second] of Object.entries(kinds)) results[k][kind].push(await visit(browser, runs[k].url, second));
    }
  }
} finally {
  for (const run of runs) await run.close();
}

const median = (values) => {
  const known = values.filter((v) => v !== undefined).sort((a, b) => a - b);
  return known.length ? known[Math.floor(known.length / 2)].toFixed(0) : '-';
};
console.log(`${rounds} rounds, load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
for (const visitKind of Object.keys(kinds)) {
  console.log(`${visitKind} visit, median ms after navigation`);
  const names = Object.keys(results[0][visitKind][0]);
  console.log(`  ${'site'.padEnd(28)} ${names.map((n) => n.padStart(10)).join('')}`);
  sites.forEach((site, k) => {
    const cells = names.map((n) => median(results[k][visitKind].map((t) => t[n])).padStart(10));
    console.log(`  ${site.slice(-28).padEnd(28)} ${cells.join('')}`);
  });
}
