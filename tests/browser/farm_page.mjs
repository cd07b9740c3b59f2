// Drives the web build in Debian's Chromium through Playwright: start the browser, open the page,
// find objects by the scenario files' selectors, and press, drag and tap them as a child would.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

// The first `chromium` on PATH, or null.
export function findChromium() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

export const site = process.env.FARM_WEB_SITE ?? 'build-web/site';
export const shots = process.env.FARM_BROWSER_SHOTS ?? 'out/browser';

// The screens the tests play on: a laptop's, and a phone's held on its side or upright.
export const kWide = { viewport: { width: 1280, height: 720 } };
export const kPhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const kPhoneUpright = { ...kPhone, viewport: { width: 390, height: 844 } };

// How long the title's entrance animations take, and at most a button's way into another scene
// (the farm map's into a yard waits 2 s) on a loaded machine.
export const kTitleSettles = 2500;
export const kSceneChange = 12000;

function chromiumOptions(autoplay) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH');
  const args = [
    // No GPU here: WebGL runs on the CPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
  ];
  // The tests hear no sound, but the game must open its audio as it does after a first touch.
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath, headless: true, args };
}

// `autoplay`: sound may start before the first touch, as the browser's rule otherwise forbids.
// `root`: the folder served, the web build's site unless given.
export async function launch({ autoplay = true, root = site } = {}) {
  const browser = await chromium.launch(chromiumOptions(autoplay));
  const server = await serve(root);
  mkdirSync(shots, { recursive: true });
  return {
    browser,
    url: server.url,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// A browser started before a test file's tests and closed after them: the returned object
// gets launch()'s { browser, url, close } once they run.
export function browserForTests(options) {
  const run = {};
  before(async () => Object.assign(run, await launch(options)));
  after(async () => run.close?.());
  return run;
}

// The game open in a fresh context of `run`'s browser on `screen` (kWide unless given), at the
// site's address with `query` (e.g. '?scene=CowScene'); close the FarmPage's context after.
export async function openFarm(run, { screen = kWide, query = '' } = {}) {
  const context = await run.browser.newContext(screen);
  return FarmPage.open(context, run.url + query);
}

// A test's body played on the game opened as openFarm() does; once it is done the page must
// have reported no fault, and its context is closed whatever happened.
export async function playFarm(run, options, body) {
  const farm = await openFarm(run, options);
  try {
    await body(farm);
    assert.deepEqual(await farm.faults(), []);
  } finally {
    await farm.context.close();
  }
}

// A browser with a profile on disk, as a phone's is (a new context is incognito, where nothing
// installs), serving `root`: { context, url, close }.
export async function launchProfile({ root = site, screen = kPhone } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'farm-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...chromiumOptions(true), ...screen });
  const server = await serve(root);
  mkdirSync(shots, { recursive: true });
  return {
    context,
    url: server.url,
    async close() {
      await context.close();
      await server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One page of the game, with what it reports: thrown errors, the game's fault lines.
export class FarmPage {
  constructor(page) {
    this.page = page;
    this.context = page.context();
    this.pageErrors = [];
    page.on('pageerror', (error) => this.pageErrors.push(`page error: ${error.message}`));
  }

  // Errors the page threw and the game's log lines (it logs only faults), oldest first.
  async faults() {
    const page = await this.page.evaluate(() => [...window.farmErrors, ...window.farmLog]);
    return [...this.pageErrors, ...page];
  }

  static async open(context, url) {
    const farm = new FarmPage(await context.newPage());
    await farm.page.goto(url);
    await farm.firstFrame();
    return farm;
  }

  // Once the page (opened, reloaded or started again) has shown the game's first frame.
  firstFrame() {
    return this.page.waitForFunction(() => window.farmFirstFrameMs !== undefined, null, { timeout: 20000 });
  }

  // Once the pictures of the scenes after the first have come and are unpacked.
  laterPictures(timeout = 20000) {
    return this.page.waitForFunction(() => window.farmLaterPicturesMs !== undefined, null, { timeout });
  }

  // Whether the game's file system holds `path`.
  hasFile(path) {
    return this.page.evaluate((file) => Module.FS.analyzePath(file).exists, path);
  }

  // From the title through the farm map into the cow yard, by `press` ('click' or 'tap').
  async toCowYard(press) {
    await this[press]('playbtn');
    await this.waitForScene('Selection Scene');
    await this[press]('cow scene');
    await this.waitForScene('CowScene', kSceneChange);
    await this.page.waitForTimeout(300);
  }

  // What draws the canvas: '2d' (SDL's software frames) or 'webgl'.
  canvasKind() {
    // Asked of the canvas the game draws on now; it has its context from the first frame on.
    return this.page.evaluate(() => {
      const canvas = Module.canvas;
      if (canvas.getContext('webgl2') || canvas.getContext('webgl')) return 'webgl';
      return canvas.getContext('2d') ? '2d' : 'none';
    });
  }

  firstFrameMs() {
    return this.page.evaluate(() => window.farmFirstFrameMs);
  }

  // The game's answer for a selector, in the page's CSS pixels: { scene, x, y, active, scale }.
  // A plain name ("cow scene") is quoted as the scenario language wants; selectors pass as written.
  probe(selector = '') {
    const quoted = selector && !/["]/.test(selector) && !/^\w+\.\w/.test(selector);
    // Through Module: the minified page keeps only what it exports there.
    return this.page.evaluate((text) => {
      const size = Module.lengthBytesUTF8(text) + 1;
      const arg = Module._malloc(size);
      Module.stringToUTF8(text, arg, size);
      const answer = Module._farm_web_probe(Module.farmGame, arg);
      Module._free(arg);
      const result = JSON.parse(Module.UTF8ToString(answer));
      Module._free(answer);
      // The game counts the canvas's own pixels; the page counts CSS pixels.
      const canvas = Module.canvas;
      const sx = canvas.clientWidth / canvas.width;
      const sy = canvas.clientHeight / canvas.height;
      if (result.x !== undefined) {
        result.x *= sx;
        result.y *= sy;
      }
      return result;
    }, quoted ? JSON.stringify(selector) : selector);
  }

  async at(selector) {
    const p = await this.probe(selector);
    if (p.error) throw new Error(`${selector}: ${p.error}`);
    if (!p.active) throw new Error(`${selector} is not showing in ${p.scene}`);
    return p;
  }

  // The game answers on its next frames, and a loaded machine draws them slowly: the probe of
  // `selector` once `check` holds for it; an error naming `what` if it never does.
  async until(selector, check, what, timeout = 10000) {
    const until = Date.now() + timeout;
    for (;;) {
      const p = await this.probe(selector);
      if (check(p)) return p;
      if (Date.now() > until) throw new Error(`expected ${what}; ${selector} is ${JSON.stringify(p)}`);
      await this.page.waitForTimeout(50);
    }
  }

  async waitForScene(name, timeout = 10000) {
    const until = Date.now() + timeout;
    for (;;) {
      const { scene } = await this.probe();
      if (scene === name) return;
      if (Date.now() > until) throw new Error(`expected scene "${name}", still in "${scene}"`);
      await this.page.waitForTimeout(50);
    }
  }

  async click(selector) {
    const { x, y } = await this.at(selector);
    await this.page.mouse.click(x, y);
  }

  // A mouse drag at a finger's pace: a small step every frame.
  async drag(fromSelector, toSelector, steps = 24) {
    const from = await this.at(fromSelector);
    const to = await this.at(toSelector);
    const mouse = this.page.mouse;
    await mouse.move(from.x, from.y);
    await mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await mouse.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      await this.page.waitForTimeout(16);
    }
    await this.page.waitForTimeout(100);
    await mouse.up();
  }

  async tap(selector) {
    const { x, y } = await this.at(selector);
    await this.page.touchscreen.tap(x, y);
  }

  // A tap once `selector` has come to rest: a button on a panel that is still opening moves
  // under the finger, and a loaded machine draws that opening slowly.
  async tapAtRest(selector, timeout = 10000) {
    const same = (a, b) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
    for (const until = Date.now() + timeout; ;) {
      const before = await this.at(selector);
      await this.page.waitForTimeout(100);
      const after = await this.at(selector);
      if (same(before, after) || Date.now() > until) return this.page.touchscreen.tap(after.x, after.y);
    }
  }

  // A one-finger drag as a touch screen sends it: touchstart, touchmoves, touchend.
  async touchDrag(fromSelector, toSelector, steps = 24) {
    const from = await this.at(fromSelector);
    const to = await this.at(toSelector);
    const cdp = await this.page.context().newCDPSession(this.page);
    const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
    for (let i = 1; i <= steps; ++i) {
      const x = from.x + ((to.x - from.x) * i) / steps;
      const y = from.y + ((to.y - from.y) * i) / steps;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
      await this.page.waitForTimeout(16);
    }
    await this.page.waitForTimeout(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  async screenshot(name) {
    await this.page.screenshot({ path: join(shots, name) });
  }

  // The page hidden, as when the phone's screen goes off or another app comes in front, or
  // shown again: headless Chromium never hides a page of its own accord. The game's time once
  // `frames` animation frames have passed after it, read in the page so no round trip adds any.
  setHidden(hidden, frames = 0) {
    return this.page.evaluate(async ([hidden, frames]) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
      for (let i = 0; i < frames; ++i) await new Promise((done) => requestAnimationFrame(done));
      const answer = Module._farm_web_probe(Module.farmGame, 0);
      const time = JSON.parse(Module.UTF8ToString(answer)).time;
      Module._free(answer);
      return time;
    }, [hidden, frames]);
  }

  audioState() {
    return this.page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  }
}

// How far two screenshots (PNG buffers of one size) differ, measured in `page`: the mean
// difference of a colour channel (0-255), and the share of pixels that differ by more than
// `far` in some channel.
export function shotDifference(page, first, second, far = 48) {
  return page.evaluate(async ([a, b, far]) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [pa, pb] = [await pixels(a), await pixels(b)];
    if (pa.width !== pb.width || pa.height !== pb.height) throw new Error('the screenshots differ in size');
    let sum = 0;
    let farPixels = 0;
    for (let i = 0; i < pa.data.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pa.data[i + c] - pb.data[i + c]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > far) ++farPixels;
    }
    const count = pa.data.length / 4;
    return { mean: sum / (count * 3), far: farPixels / count };
  }, [first.toString('base64'), second.toString('base64'), far]);
}
