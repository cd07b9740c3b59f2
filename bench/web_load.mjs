// The web build's first frame after navigation, served on this machine, and its download size.
//   node bench/web_load.mjs [SITE] [LOADS]     (after tools/build-web.sh; SITE: build-web/site)
// Each load opens a fresh browser context, so nothing comes from the browser's cache.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { FarmPage, launch } from '../tests/browser/farm_page.mjs';

const site = process.argv[2] ?? 'build-web/site';
const loads = Number(process.argv[3] ?? 7);
process.env.FARM_WEB_SITE = site;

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

const run = await launch();
const times = [];
const ready = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await run.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const farm = await FarmPage.open(context, run.url);
    times.push(await farm.firstFrameMs());
    ready.push(await farm.page.evaluate(() => window.farmRuntimeReadyMs));
    await context.close();
  }
} finally {
  await run.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`downloaded and compiled (runtime ready): median ${median(ready).toFixed(0)} ms`);
times.sort((a, b) => a - b);
console.log(`first frame after navigation, ${loads} loads: median ${median(times).toFixed(0)} ms, ` +
            `best ${times[0].toFixed(0)} ms, worst ${times[times.length - 1].toFixed(0)} ms`);
