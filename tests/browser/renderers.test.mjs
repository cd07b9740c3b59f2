// Which renderer the page makes, and that the software and WebGL renderers draw the same picture.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserForTests, kTitleSettles, kWide, openFarm, shotDifference } from './farm_page.mjs';

const run = browserForTests();

// The title as the page draws it for `query` on a 1280 x 720 screen of `ratio` device pixels per
// CSS pixel: the kind of canvas the first frame was drawn on and the one drawn on now, its pixel
// size, the size the game draws at, and a screenshot.
async function title(query, ratio) {
  const farm = await openFarm(run, { screen: { ...kWide, deviceScaleFactor: ratio }, query });
  await farm.page.waitForTimeout(kTitleSettles);
  const first = await farm.page.evaluate(() => window.farmFirstFrameCanvas);
  const kind = await farm.canvasKind();
  const { width, height } = await farm.probe();
  const canvas = await farm.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const shot = await farm.page.screenshot({ scale: 'css' });  // one size whatever the density
  const faults = await farm.faults();
  await farm.context.close();
  return { first, kind, size: [width, height], canvas, shot, faults };
}

describe('renderers', () => {
  test('a screen of one pixel per CSS pixel gets its first frame in software, then WebGL; a denser one WebGL at its density; ?renderer= holds to one', async () => {
    const cases = [
      { query: '', ratio: 1, first: '2d', kind: 'webgl', size: [1280, 720] },
      { query: '', ratio: 2, first: 'webgl', kind: 'webgl', size: [2560, 1440] },
      { query: '?renderer=gpu', ratio: 1, first: 'webgl', kind: 'webgl', size: [1280, 720] },
      // SDL's software frames have one pixel per CSS pixel: the canvas keeps that size, not a
      // quarter of the picture on a canvas twice as large.
      { query: '?renderer=software', ratio: 2, first: '2d', kind: '2d', size: [1280, 720] },
    ];
    for (const c of cases) {
      const drawn = await title(c.query, c.ratio);
      const name = `"${c.query}" at ratio ${c.ratio}`;
      assert.equal(drawn.first, c.first, name);
      assert.equal(drawn.kind, c.kind, name);
      assert.deepEqual(drawn.canvas, c.size, name);
      assert.deepEqual(drawn.size, c.size, name);
      assert.deepEqual(drawn.faults, [], name);
    }
  });

  test('the software and WebGL renderers draw the same title', async () => {
    const software = await title('?renderer=software', 1);
    const gpu = await title('?renderer=gpu', 1);
    const handedOver = await title('', 1);
    const dense = await title('', 2);
    const denseSoftware = await title('?renderer=software', 2);
    const context = await run.browser.newContext();
    const page = await context.newPage();
    // The title's buttons pulse and its clouds drift, so the two moments differ a little; a
    // picture drawn wrong (missing, shifted, in the wrong colours) differs by far more.
    const others = [
      ['WebGL', gpu],
      ['WebGL after software', handedOver],
      ['WebGL at twice the density', dense],
      ['software at twice the density', denseSoftware],
    ];
    for (const [name, other] of others) {
      const diff = await shotDifference(page, software.shot, other.shot);
      assert.ok(diff.mean < 6 && diff.far < 0.08, `software against ${name}: ${JSON.stringify(diff)}`);
    }
    await context.close();
  });
});
