// The page behaves like an app on a phone: hidden it stops, shown it goes on where it was; the
// back gesture is the game's back key; upright, a picture asks to turn the phone.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserForTests, kPhone, kPhoneUpright, kTitleSettles, playFarm } from './farm_page.mjs';

const run = browserForTests();

describe('page life', () => {
  test('a hidden page stops the game\'s time, its sound and its drawing; shown, they go on with no jump', () => playFarm(run, {}, async (farm) => {
    await farm.page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null, { timeout: 10000 });
    await farm.page.waitForTimeout(500);

    await farm.setHidden(true);
    const hiddenAt = (await farm.probe()).time;
    const shot = await farm.page.screenshot();
    await farm.page.waitForTimeout(1500);
    assert.equal((await farm.probe()).time, hiddenAt, 'no game time passes while hidden');
    await farm.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 2000 });
    // The title's buttons pulse and its clouds drift: a page that drew on would differ.
    assert.ok(shot.equals(await farm.page.screenshot()), 'nothing drawn while hidden');

    // The first frame after the page is shown steps one frame's time, not the hidden seconds.
    const firstStep = await farm.setHidden(false, 2);
    assert.ok(firstStep > hiddenAt && firstStep - hiddenAt < 0.07, `the game's time went from ${hiddenAt} to ${firstStep} s`);
    await farm.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 2000 });
    await farm.page.waitForTimeout(500);
    const later = (await farm.probe()).time;
    assert.ok(later - hiddenAt > 0.2 && later - hiddenAt < 1.5, `and goes on: ${hiddenAt} to ${later} s`);
  }));

  test('a step back in history is the back key: an activity asks before leaving, and the page stays', async () => {
    for (const scene of ['CowScene', 'SheepScene', 'HenScene']) {
      await playFarm(run, { screen: kPhone, query: `?scene=${scene}` }, async (farm) => {
        const address = farm.page.url();
        assert.equal((await farm.probe('popup1')).active, false, scene);
        await farm.page.evaluate(() => history.back());
        await farm.until('popup1', (p) => p.active, `${scene}'s exit question open`);
        assert.equal(farm.page.url(), address, scene);
        await farm.screenshot(`21_back_gesture_${scene}.png`);
        await farm.tapAtRest('no');
        await farm.until('popup1', (p) => !p.active, `${scene}'s exit question closed by "no"`);
        // Again: the page put its entry back, so a second gesture is caught too.
        await farm.page.evaluate(() => history.back());
        await farm.until('popup1', (p) => p.active, `${scene}'s exit question open again`);
        await farm.tapAtRest('yes');
        await farm.waitForScene('Selection Scene');
        assert.equal(await farm.page.evaluate(() => window.farmFirstFrameMs !== undefined), true, 'the same page');
        assert.deepEqual(await farm.faults(), [], scene);
      });
    }
  });

  test('held upright, a picture asks to turn the phone; on its side, or in a tall window with a mouse, the game shows', async () => {
    const cases = [
      { name: 'upright', screen: kPhoneUpright, turn: 'flex' },
      { name: 'on its side', screen: kPhone, turn: 'none' },
      { name: 'tall desktop window', screen: { viewport: { width: 600, height: 900 } }, turn: 'none' },
    ];
    for (const c of cases) {
      await playFarm(run, { screen: c.screen }, async (farm) => {
        await farm.page.waitForTimeout(kTitleSettles);
        const turn = await farm.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
        assert.equal(turn, c.turn, c.name);
        // No words on it: a child cannot read them.
        assert.equal((await farm.page.textContent('#turn')).trim(), '', c.name);
        await farm.screenshot(`22_phone_${c.name.replace(/ /g, '_')}.png`);
        assert.deepEqual(await farm.faults(), [], c.name);
      });
    }
  });

  test('the first touch takes the game to the whole screen, and it still fills it', () => playFarm(run, { screen: kPhone }, async (farm) => {
    await farm.page.touchscreen.tap(420, 40);
    await farm.page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    await farm.page.waitForTimeout(500);
    const size = await farm.page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight, innerWidth, innerHeight]);
    assert.deepEqual(size.slice(0, 2), size.slice(2), 'the canvas fills the screen');
    const { width, height } = await farm.probe();
    assert.deepEqual([width, height], [size[2] * 2, size[3] * 2], 'drawn at the screen\'s density');
    await farm.tap('playbtn');
    await farm.waitForScene('Selection Scene');
  }));
});
