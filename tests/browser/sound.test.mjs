// Browsers let a page make sound only after a touch: the game must start silent and sound from
// the first touch on, without any tap of its own to unlock it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTests, FarmPage, kWide } from './farm_page.mjs';

const run = browserForTests({ autoplay: false });

test('silent until the first touch, sounding after it', async () => {
  const context = await run.browser.newContext(kWide);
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
  assert.equal(await farm.audioState(), 'suspended', 'nothing but a touch wakes the sound');

  await farm.click('playbtn');
  await farm.waitForScene('Selection Scene');
  await farm.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  assert.deepEqual(await farm.faults(), []);
  await context.close();
});
