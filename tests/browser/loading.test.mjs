// What the page fetches before its first frame, and what after: the first scene's files come with
// the page, the others once the first frame is painted, and the first frame never waits for them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserForTests, FarmPage, kPhone, kPhoneUpright, kSceneChange, kWide, playFarm, shotDifference } from './farm_page.mjs';

const run = browserForTests();
const laterPicture = '/pictures/images/bg_farm_map.svg.1707.fpx';
const kLaterPictures = /\/pictures\.data(\?|$)/;  // whatever build it asks for
const sceneFile = '/assets/images/bg_farm_map.svg';
const kSceneFiles = /\/scenes\.data(\?|$)/;

// The page's fetches, by file: when each started and ended, in ms after navigation.
const fetches = (farm) =>
  farm.page.evaluate(() =>
    Object.fromEntries(performance.getEntriesByType('resource').map((r) => [new URL(r.name).pathname.split('/').pop(), [r.startTime, r.responseEnd]])));

// Title, then the farm map by a click: its screenshot and the page's faults.
async function farmMap(context) {
  const farm = await FarmPage.open(context, run.url);
  await farm.click('playbtn');
  await farm.waitForScene('Selection Scene');
  await farm.page.waitForTimeout(1500);  // the map's entrance
  return farm;
}

describe('loading', () => {
  test('the first frame waits for the first scene\'s pictures only; the rest come after it is painted', () => playFarm(run, {}, async (farm) => {
    await farm.laterPictures();
    const files = await fetches(farm);
    const [firstFrame, firstPaint] = await farm.page.evaluate(() => [window.farmFirstFrameMs, window.farmFirstPaintMs]);
    assert.ok(files['index.data'][1] < firstFrame, 'the first scene\'s pictures came before the first frame');
    assert.ok(files['pictures.data'][0] >= firstPaint, `the others were asked for after the first paint: ${JSON.stringify(files)}`);
    assert.equal(await farm.hasFile(laterPicture), true);
    // The other scenes draw from them.
    await farm.click('playbtn');
    await farm.waitForScene('Selection Scene');
  }));

  // The first scene's pictures for the screen the page opens on come before the first frame, the
  // other screen's after it is painted; a screen counts in the pixels the game draws, on its side.
  const kScreens = [
    ['a 1280 x 720 window', kWide, '1280x720'],
    ['a 1920 x 1080 window', { viewport: { width: 1920, height: 1080 } }, '1920x1080'],
    ['a small phone, 640 x 360 at twice the pixels', { ...kPhone, viewport: { width: 640, height: 360 } }, '1280x720'],
    ['a phone, 844 x 390 at twice the pixels', kPhone, '1920x1080'],
    ['the phone held upright', kPhoneUpright, '1920x1080'],
  ];
  for (const [name, screen, mine] of kScreens) {
    test(`the first scene's pictures for the screen come first: ${name}`, () => playFarm(run, { screen }, async (farm) => {
      await farm.laterPictures();
      await farm.page.waitForFunction(() => performance.getEntriesByType('resource').filter((r) => /window-.*\.data/.test(r.name)).length === 2);
      const files = await fetches(farm);
      const [firstFrame, firstPaint] = await farm.page.evaluate(() => [window.farmFirstFrameMs ?? Infinity, window.farmFirstPaintMs]);
      const other = mine === '1280x720' ? '1920x1080' : '1280x720';
      assert.ok(files[`window-${mine}.data`][1] < firstFrame, `${mine}'s came before the first frame: ${JSON.stringify(files)}`);
      assert.ok(files[`window-${other}.data`][0] >= firstPaint, `${other}'s after the first paint: ${JSON.stringify(files)}`);
    }));
  }

  test('a scene shown before the later pictures come draws the same from the SVGs', async () => {
    const slow = await run.browser.newContext(kWide);
    // Held back for as long as the test runs, as on a slow network.
    await slow.route(kLaterPictures, () => new Promise(() => {}));
    const withoutThem = await farmMap(slow);
    assert.equal(await withoutThem.hasFile(laterPicture), false);
    const drawnFromSvgs = await withoutThem.page.screenshot();
    assert.deepEqual(await withoutThem.faults(), []);

    const context = await run.browser.newContext(kWide);
    const withThem = await farmMap(context);
    await withThem.laterPictures();
    const diff = await shotDifference(withThem.page, drawnFromSvgs, await withThem.page.screenshot());
    assert.ok(diff.mean < 6 && diff.far < 0.08, `the farm map from the SVGs against the prepared pictures: ${JSON.stringify(diff)}`);

    await withThem.click('cow scene');
    await withThem.waitForScene('CowScene', kSceneChange);
    assert.deepEqual(await withThem.faults(), []);
    await slow.close();
    await context.close();
  });

  test('a scene asked for before the other scenes\' files are in waits for them, then shows whole', async () => {
    const context = await run.browser.newContext(kWide);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(kSceneFiles, async (route) => {
      await held;
      await route.continue();
    });
    const farm = await FarmPage.open(context, run.url);
    assert.equal(await farm.hasFile(sceneFile), false);
    await farm.click('playbtn');
    await farm.page.waitForTimeout(1500);
    assert.equal((await farm.probe()).scene, 'MAINSCENE', 'the farm map waits for its files');
    release();
    await farm.waitForScene('Selection Scene', kSceneChange);
    assert.equal(await farm.hasFile(sceneFile), true);
    assert.deepEqual(await farm.faults(), [], 'none of its files missing');
    await context.close();
  });

  test('later pictures that fail or come cut short are fetched again, and the page throws nothing', async () => {
    // The page alone: no service worker fetching them beside it.
    const context = await run.browser.newContext({ ...kWide, serviceWorkers: 'block' });
    const answers = [
      (route) => route.abort('connectionreset'),
      async (route) => {
        const whole = await route.fetch();
        await route.fulfill({ response: whole, body: (await whole.body()).subarray(0, 100000) });
      },
      (route) => route.continue(),
    ];
    let asked = 0;
    await context.route(kLaterPictures, (route) => answers[Math.min(asked++, answers.length - 1)](route));
    const farm = await FarmPage.open(context, run.url);
    await farm.laterPictures(30000);
    assert.equal(asked, 3);
    assert.equal(await farm.hasFile(laterPicture), true);
    assert.deepEqual(await farm.faults(), []);
    await context.close();
  });
});
