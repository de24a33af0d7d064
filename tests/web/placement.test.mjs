// The placement stop with fingers: on the level after the first, the autopilot steers to the
// stop and leaves the cards alone; a finger drags the first parked card onto the weapon's
// empty grid cell, and the game counts it placed.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { mkdirSync } from 'node:fs';
import { after, before, test } from 'node:test';

import * as web from './lib.mjs';

let server;
let browser;

before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
    mkdirSync(web.shotsDir, { recursive: true });
});
after(() => web.closeQuietly(browser, server));

test('a card dragged by finger onto a grid cell at the placement stop', async () => {
    const { page, errors, context } = await web.openPhone(browser);
    await page.goto(`${server.url}?autopilot&levels=1&fps=30`);
    assert.equal(await web.waitForRunEnd(page, 5 * 60 * 1000), 0);

    await page.goto(`${server.url}?steer-only&levels=1&fps=30`);
    const stop = await web.waitForProbe(
        page, (p) => p.report?.second_area && p.drag, 'the player at the placement stop',
        5 * 60 * 1000);
    assert.equal(stop.report.cards_placed, 0);
    await page.waitForTimeout(1500);  // the stop's camera settles
    const at = (await web.probe(page)).drag;
    await page.screenshot({ path: join(web.shotsDir, 'placement-before.png') });
    const finger = await web.touch(page);
    await finger.drag(at.card, at.cell, 12, 40);
    const placed = await web.waitForProbe(page, (p) => p.report.cards_placed >= 1,
                                          'the card placed', 10000);
    const onGrid = Object.values(placed.report.cards_on_grid).reduce((a, b) => a + b, 0);
    assert.equal(onGrid, 1, 'one card on the grid');
    await page.screenshot({ path: join(web.shotsDir, 'placement-dropped.png') });
    assert.deepEqual(errors, []);
    await context.close();
});
