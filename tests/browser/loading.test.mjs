// What the page fetches before its first frame, and what after: the first scene's pictures come
// with the page, the others once the first frame is painted, and the game never waits for them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { FarmPage, launch, shotDifference } from './farm_page.mjs';

let run;
before(async () => {
  run = await launch();
});
after(async () => {
  await run?.close();
});

const kSceneChange = 12000;
const laterPicture = '/pictures/images/bg_farm_map.svg.1707.fpx';

// The page's fetches, by file: when each started and ended, in ms after navigation.
const fetches = (farm) =>
  farm.page.evaluate(() =>
    Object.fromEntries(performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), [r.startTime, r.responseEnd]])));

// Title, then the farm map by a click: its screenshot and the page's faults.
async function farmMap(context) {
  const farm = await FarmPage.open(context, run.url);
  await farm.click('playbtn');
  await farm.waitForScene('Selection Scene');
  await farm.page.waitForTimeout(1500);  // the map's entrance
  return farm;
}

describe('loading', () => {
  test('the first frame waits for the first scene\'s pictures only; the rest come after it is painted', async () => {
    const context = await run.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const farm = await FarmPage.open(context, run.url);
    await farm.page.waitForFunction(() => window.farmLaterPicturesMs !== undefined, null, { timeout: 20000 });
    const files = await fetches(farm);
    const [firstFrame, firstPaint] = await farm.page.evaluate(() => [window.farmFirstFrameMs, window.farmFirstPaintMs]);
    assert.ok(files['index.data'][1] < firstFrame, 'the first scene\'s pictures came before the first frame');
    assert.ok(files['pictures.data'][0] >= firstPaint, `the others were asked for after the first paint: ${JSON.stringify(files)}`);
    assert.equal(await farm.page.evaluate((file) => FS.analyzePath(file).exists, laterPicture), true);
    // The other scenes draw from them.
    await farm.click('playbtn');
    await farm.waitForScene('Selection Scene');
    assert.deepEqual(await farm.faults(), []);
    await context.close();
  });

  test('a scene shown before the later pictures come draws the same from the SVGs', async () => {
    const slow = await run.browser.newContext({ viewport: { width: 1280, height: 720 } });
    // Held back for as long as the test runs, as on a slow network.
    await slow.route('**/pictures.data', () => new Promise(() => {}));
    const withoutThem = await farmMap(slow);
    assert.equal(await withoutThem.page.evaluate((file) => FS.analyzePath(file).exists, laterPicture), false);
    const drawnFromSvgs = await withoutThem.page.screenshot();
    assert.deepEqual(await withoutThem.faults(), []);

    const context = await run.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const withThem = await farmMap(context);
    await withThem.page.waitForFunction(() => window.farmLaterPicturesMs !== undefined, null, { timeout: 20000 });
    const diff = await shotDifference(withThem.page, drawnFromSvgs, await withThem.page.screenshot());
    assert.ok(diff.mean < 6 && diff.far < 0.08, `the farm map from the SVGs against the prepared pictures: ${JSON.stringify(diff)}`);

    await withThem.click('cow scene');
    await withThem.waitForScene('CowScene', kSceneChange);
    assert.deepEqual(await withThem.faults(), []);
    await slow.close();
    await context.close();
  });
});
