// The web build played in a real browser on a phone-sized touch screen, with taps and a finger drag.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserForTests, kPhone, kTitleSettles, playFarm } from './farm_page.mjs';

const run = browserForTests();

describe('phone, touch', () => {
  test('taps through to the cow yard and a finger drags the cow to the washing place', () => playFarm(run, { screen: kPhone }, async (farm) => {
    const size = await farm.probe();
    assert.deepEqual([size.width, size.height], [1688, 780], 'drawn at the phone\'s pixel density');
    await farm.page.waitForTimeout(kTitleSettles);
    await farm.screenshot('11_phone_title.png');

    await farm.toCowYard('tap');
    await farm.screenshot('12_phone_cow_yard.png');

    await farm.touchDrag('cow', 'point');
    await farm.until('cow', (p) => p.scale[0] === 1 && p.scale[1] === 1, 'the cow at full size at the washing place');
    await farm.screenshot('13_phone_cow_at_washing_place.png');

    // One finger is one pointer: a tap that also arrived as a mouse click would press "music on"
    // and then "music off", which takes its place, and leave the music playing.
    await farm.tap('setting');
    await farm.until('CowScene.popup', (p) => p.active, 'the settings open');
    await farm.tap('music on');
    await farm.until('CowScene.musicOff', (p) => p.active, 'the music switched off');
    await farm.page.waitForTimeout(300);  // a second press would come within a few frames
    assert.equal((await farm.probe('CowScene.musicOff')).active, true);
    assert.equal((await farm.probe('CowScene.sound')).active, false);
    await farm.screenshot('14_phone_music_off.png');
  }));
});
