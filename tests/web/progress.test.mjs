// Progress lives in the browser's storage: a level won, then a reload, and the HUD shows the
// next level and the same money; a store the browser holds in a broken state is moved aside
// as on the desktop and the game starts from defaults.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as web from './lib.mjs';

let server;
let browser;

before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
});
after(() => web.closeQuietly(browser, server));

test('a won level and its money survive a reload', async () => {
    const { page, console, errors, context } = await web.openPhone(browser);
    // Money to keep: the first levels pay the autopilot's upgrades and leave none.
    const money = encodeURIComponent('Settings/Money=250');
    await page.goto(`${server.url}?autopilot&levels=1&fps=60&debug=${money}`);
    assert.equal(await web.waitForRunEnd(page, 5 * 60 * 1000), 0);
    const line = web.lastReport(console);
    assert.equal(line.result, 'Win');
    const won = { money_text: String(line.money_end) };
    assert.ok(line.money_end > 0, `money after the win: ${line.money_end}`);

    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const reloaded = await web.waitForProbe(page, (p) => p.level_text !== undefined, 'the HUD');
    assert.equal(reloaded.level_text, 'Level 2');
    assert.equal(reloaded.money_text, won.money_text);

    // Once more, from a closed tab: a new page of the same browser profile.
    await page.close();
    const again = await context.newPage();
    await again.goto(server.url);
    await web.waitForFirstFrame(again);
    const p = await web.waitForProbe(again, (q) => q.level_text !== undefined, 'the HUD');
    assert.deepEqual([p.level_text, p.money_text], ['Level 2', won.money_text]);
    assert.deepEqual(errors, []);
    await context.close();
});

test('a store the browser kept broken is moved aside and play starts afresh', async () => {
    const { page, console, context } = await web.openPhone(browser);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    await page.evaluate(async () => {
        Module.FS.writeFile('/profile/settings.db', 'this is no database '.repeat(400));
        Module.tarvokSyncProfile();
        while (Module.tarvokProfileBusy()) await new Promise((r) => setTimeout(r, 50));
    });
    await page.reload();
    await web.waitForFirstFrame(page);
    const p = await web.waitForProbe(page, (q) => q.level_text !== undefined, 'the HUD');
    assert.deepEqual([p.level_text, p.money_text], ['Level 1', '0']);
    const moved = console.find((l) => /settings\.db\.corrupt-/.test(l.text));
    assert.ok(moved, 'a console line names the file moved aside');
    const files = await page.evaluate(() => Module.FS.readdir('/profile'));
    assert.ok(files.some((f) => f.startsWith('settings.db.corrupt-')), files.join(' '));
    await context.close();
});
