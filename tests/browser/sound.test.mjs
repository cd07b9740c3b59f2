// Browsers let a page make sound only after a touch: the game starts silent and sounds from the
// first touch on, without any tap of its own to unlock it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { FarmPage, launch } from './farm_page.mjs';

let run;
before(async () => {
  run = await launch({ autoplay: false });
});
after(async () => {
  await run?.close();
});

const audioState = (farm) => farm.page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');

test('silent until the first touch, sounding after it', async () => {
  const context = await run.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const farm = await FarmPage.open(context, run.url);
  await farm.page.waitForTimeout(800);  // sound opens right after the first frame
  assert.equal(await audioState(farm), 'suspended');

  await farm.click('playbtn');
  await farm.waitForScene('Selection Scene');
  await farm.page.waitForTimeout(300);
  assert.equal(await audioState(farm), 'running');
  assert.deepEqual(await farm.faults(), []);
  await context.close();
});
