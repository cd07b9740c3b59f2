// The web build played in a real browser with a mouse on a wide screen: title, farm map and cow
// yard by clicks, a drag, and the back key.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserForTests, FarmPage, kSceneChange, kTitleSettles, kWide, playFarm } from './farm_page.mjs';

const run = browserForTests();

describe('wide screen, mouse', () => {
  test('title, farm map and cow yard by clicks; the cow dragged to the washing place', () => playFarm(run, {}, async (farm) => {
    assert.equal((await farm.probe()).scene, 'MAINSCENE');
    // The canvas fills the page, at the screen's pixel density.
    const canvas = await farm.page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
    assert.deepEqual(canvas, [1280, 720]);
    await farm.page.waitForTimeout(kTitleSettles);
    await farm.screenshot('01_title.png');

    await farm.click('playbtn');
    await farm.waitForScene('Selection Scene');
    await farm.page.waitForTimeout(300);
    await farm.screenshot('02_farm_map.png');

    await farm.click('cow scene');
    await farm.waitForScene('CowScene', kSceneChange);
    await farm.page.waitForTimeout(300);
    await farm.screenshot('03_cow_yard.png');
    assert.ok((await farm.probe('cow')).scale[0] < 0.5, 'the cow starts small, at rest');

    await farm.drag('cow', 'point');
    await farm.until('cow', (p) => p.scale[0] === 1 && p.scale[1] === 1, 'the cow at full size at the washing place');
    assert.equal((await farm.probe('limit2')).active, true);
    await farm.screenshot('04_cow_at_washing_place.png');
  }));

  test('the back key (Escape) asks before leaving the cow yard; "yes" goes to the farm map', () => playFarm(run, { query: '?scene=CowScene' }, async (farm) => {
    assert.equal((await farm.probe()).scene, 'CowScene');
    assert.equal((await farm.probe('popup1')).active, false);

    await farm.page.keyboard.down('Escape');
    await farm.until('popup1', (p) => p.active, 'the exit question open');
    await farm.page.keyboard.up('Escape');
    await farm.screenshot('05_cow_yard_back_key.png');

    await farm.click('yes');
    await farm.waitForScene('Selection Scene');
  }));

  test('leaving from the title ends the game and the page offers to start again', () => playFarm(run, {}, async (farm) => {
    await farm.page.keyboard.down('Escape');
    await farm.until('MainScene.popup', (p) => p.active, 'the exit question open');
    await farm.page.keyboard.up('Escape');
    await farm.click('yes');
    await farm.page.waitForFunction(() => !document.getElementById('cover').classList.contains('hidden'));
    assert.match(await farm.page.textContent('#cover'), /play again/);
    await farm.screenshot('06_title_quit.png');
    assert.deepEqual(await farm.faults(), []);

    await Promise.all([farm.page.waitForNavigation(), farm.page.mouse.click(640, 360)]);
    await farm.firstFrame();
    assert.equal((await farm.probe()).scene, 'MAINSCENE');
  }));

  test('a scene that cannot start says so and a tap plays from the title', async () => {
    const context = await run.browser.newContext(kWide);
    const farm = new FarmPage(await context.newPage());
    const page = farm.page;
    await page.goto(`${run.url}?scene=Nope`);
    await page.waitForFunction(() => /could not start/.test(document.getElementById('cover').textContent));
    assert.ok((await page.evaluate(() => window.farmLog)).some((line) => line.includes('Nope')));
    await Promise.all([page.waitForNavigation(), page.mouse.click(640, 360)]);
    await farm.firstFrame();
    assert.equal(new URL(page.url()).search, '');
    await context.close();
  });
});
