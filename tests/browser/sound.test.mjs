// Browsers let a page make sound only after a touch: the game must start silent and sound from
// the first touch on, without any tap of its own to unlock it.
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
  // Headless Chromium does not always hold back a page's sound: every audio context starts
  // held back here, as a phone's browser does it.
  await context.addInitScript(() => {
    const Browsers = window.AudioContext;
    window.AudioContext = class extends Browsers {
      constructor(...options) {
        super(...options);
        this.suspend();
      }
    };
  });
  const farm = await FarmPage.open(context, run.url);
  // Sound opens right after the first frame.
  await farm.page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'suspended', null, { timeout: 10000 });
  await farm.page.waitForTimeout(500);
  assert.equal(await audioState(farm), 'suspended', 'nothing but a touch wakes the sound');

  await farm.click('playbtn');
  await farm.waitForScene('Selection Scene');
  await farm.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  assert.deepEqual(await farm.faults(), []);
  await context.close();
});
