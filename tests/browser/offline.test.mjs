// The page installs as an app and plays with no network after one visit; a new build served at
// the same address takes the old one's place whole, never mixed with it.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, renameSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { makeSite } from '../../web/make_site.mjs';
import { FarmPage, kTitleSettles, launchProfile, site } from './farm_page.mjs';

// Once this page's worker has its build's cache: the cache's name.
async function kept(farm) {
  await farm.page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(farm, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated' &&
                                   (await caches.keys()).length > 0, 'the build kept');
  return farm.page.evaluate(async () => caches.keys());
}

// Waits until `check`, run in the page, resolves to true.
async function waitFor(farm, check, what, timeout = 20000) {
  const until = Date.now() + timeout;
  while (!(await farm.page.evaluate(check))) {
    if (Date.now() > until) throw new Error(`expected ${what}`);
    await farm.page.waitForTimeout(100);
  }
}

const builtAs = (farm) => farm.page.evaluate(() => document.querySelector('meta[name="farm-test-build"]')?.content ?? 'first');

// The builds named by the files the page loaded (?b=HASH): its own only, or it is half-updated.
const buildsLoaded = (farm) => farm.page.evaluate(() => [...new Set(performance.getEntriesByType('resource')
  .map((r) => new URL(r.name)).filter((url) => url.searchParams.has('b')).map((url) => url.searchParams.get('b')))]);
const ownBuild = (farm) => farm.page.evaluate(() => document.querySelector('meta[name="farm-build"]').content);

describe('installed app', () => {
  test('installable: the browser finds nothing missing, and the manifest is the game\'s', async () => {
    const app = await launchProfile();
    try {
      const farm = await FarmPage.open(app.context, app.url);
      await kept(farm);
      const cdp = await app.context.newCDPSession(farm.page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.name, 'Farm Play');
      assert.equal(parsed.display, 'fullscreen');
      assert.equal(parsed.orientation, 'landscape');
      assert.equal(parsed.background_color, '#6cc7ff');
      // Relative, so a site that serves it from a folder installs it there.
      assert.equal(parsed.start_url, './');
      assert.equal(parsed.scope, './');
      // Each icon is the size it says, one of them for a launcher's mask.
      const sizes = await farm.page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        return `${bitmap.width}x${bitmap.height} ${icon.purpose}`;
      })), parsed.icons);
      assert.deepEqual(sizes, ['192x192 any', '512x512 any', '512x512 maskable']);
      assert.deepEqual(await farm.faults(), []);
    } finally {
      await app.close();
    }
  });

  test('after one visit, with no network, a reload plays title, farm map and cow yard with a drag', async () => {
    const app = await launchProfile();
    try {
      const farm = await FarmPage.open(app.context, app.url);
      await kept(farm);
      await app.context.setOffline(true);
      await farm.page.reload();
      await farm.firstFrame();
      await farm.laterPictures();
      assert.equal(await farm.page.evaluate(() => navigator.onLine), false);
      await farm.page.waitForTimeout(kTitleSettles);
      await farm.screenshot('31_offline_title.png');
      await farm.toCowYard('tap');
      await farm.touchDrag('cow', 'point');
      await farm.until('cow', (p) => p.scale[0] === 1 && p.scale[1] === 1, 'the cow at full size at the washing place');
      await farm.screenshot('32_offline_cow_at_washing_place.png');
      assert.deepEqual(await farm.faults(), []);
    } finally {
      await app.close();
    }
  });

  test('a second build at the same address takes over at the next start, whole, and the old cache goes', async () => {
    // Two builds in folders of their own, served in turn from one address through a link.
    const dir = mkdtempSync(join(tmpdir(), 'farm-builds-'));
    const first = join(dir, 'first');
    const second = join(dir, 'second');
    cpSync(site, first, { recursive: true });
    cpSync(site, second, { recursive: true });
    const page = join(second, 'index.html');
    writeFileSync(page, readFileSync(page, 'utf8').replace('<head>', '<head>\n<meta name="farm-test-build" content="second">'));
    const builds = [makeSite(first).build, makeSite(second).build];
    assert.notEqual(builds[0], builds[1]);
    const served = join(dir, 'served');
    const serve = (target) => {
      symlinkSync(target, `${served}.next`);
      renameSync(`${served}.next`, served);
    };
    serve(first);
    const app = await launchProfile({ root: served });
    try {
      let farm = await FarmPage.open(app.context, app.url);
      assert.deepEqual(await kept(farm), [`farmplay-${builds[0]}`]);
      await farm.page.close();

      // The next start finds the new build and keeps playing the old one meanwhile, every file
      // of it from the old build's cache.
      serve(second);
      farm = await FarmPage.open(app.context, app.url);
      await waitFor(farm, async () => (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed',
                    'the second build\'s worker installed');
      assert.equal(await builtAs(farm), 'first');
      assert.deepEqual(await buildsLoaded(farm), [builds[0]]);
      await farm.click('playbtn');
      await farm.waitForScene('Selection Scene');
      assert.deepEqual(await farm.faults(), []);
      await farm.page.close();

      // A start after: the new build, alone. The browser lets its worker take over once no page
      // of the old build is open, a moment after the last closes: a start in that moment still
      // plays the old one, whole.
      for (let start = 1; ; ++start) {
        farm = await FarmPage.open(app.context, app.url);
        const own = await ownBuild(farm);
        assert.ok(builds.includes(own), own);
        assert.deepEqual(await buildsLoaded(farm), [own], 'every file of the page\'s own build');
        if (own === builds[1]) break;
        assert.ok(start < 10, 'the second build never took over');
        await farm.page.close();
        await new Promise((done) => setTimeout(done, 500));
      }
      assert.equal(await builtAs(farm), 'second');
      assert.deepEqual(await kept(farm), [`farmplay-${builds[1]}`]);
      await farm.laterPictures();
      await farm.click('playbtn');
      await farm.waitForScene('Selection Scene');
      assert.deepEqual(await farm.faults(), []);
    } finally {
      await app.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
