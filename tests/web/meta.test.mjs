// Between the levels, with fingers: a settings toggle stays as left after a reload; a level won
// by the page's own play ends on the wheel, whose claim pays what the HUD then shows and the
// reload keeps; the money of that win buys an upgrade at the start screen, kept after a reload.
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

/// Opens the page afresh (no start-up values from the address) once the progress is in the
/// browser's storage, and waits for the HUD; resolves to the probe.
async function reload(page) {
    await page.waitForFunction(() => !Module.tarvokProfileBusy(), null, { timeout: 10000 });
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    return web.waitForProbe(page, (p) => p.level_text !== undefined && p.controls?.SettingsButton,
                            'the HUD after the reload');
}

/// Waits until the control `at(probe)` shows and stays where it is over two probes (what
/// slides in is pressed where it comes to rest), and `also(probe)` holds; resolves to the probe.
async function atRest(page, at, what, timeoutMs, also = () => true) {
    let last = null;
    return web.waitForProbe(page, (p) => {
        const here = at(p);
        const rested = here && last && here[0] === last[0] && here[1] === last[1] && also(p);
        last = here;
        return rested;
    }, what, timeoutMs);
}

test('a settings toggle keeps its state over a reload', async () => {
    const { page, errors, context } = await web.openPhone(browser);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const finger = await web.touch(page);
    const closed = await web.waitForProbe(page, (p) => p.controls?.SettingsButton, 'the HUD');
    assert.equal(closed.controls.SoundToggle.on, true, 'sound is on in a fresh profile');
    await finger.tap(closed.controls.SettingsButton.at);
    // The toggles slide out from under the settings button.
    const open = await atRest(page, (p) => p.controls.SoundToggle?.at, 'the settings panel open',
                              5000, (p) => p.controls.SoundToggle.at[1] >
                                           p.controls.SettingsButton.at[1] + 20);
    await finger.tap(open.controls.SoundToggle.at);
    await web.waitForProbe(page, (p) => p.controls.SoundToggle.on === false, 'sound off', 5000);

    const after = await reload(page);
    assert.equal(after.controls.SoundToggle.on, false, 'sound stays off after the reload');
    assert.equal(after.controls.VibrationToggle.on, true, 'the other toggles are as they were');
    assert.deepEqual(errors, []);
    await context.close();
});

test('the wheel pays what the HUD shows and the money buys an upgrade, both kept', async () => {
    const { page, errors, context } = await web.openPhone(browser);
    const money = encodeURIComponent('Settings/Money=250');
    await page.goto(`${server.url}?debug=${money}`);
    await web.waitForFirstFrame(page);
    const finger = await web.touch(page);
    await web.waitForProbe(page, (p) => p.state === 0, 'the start screen');
    await finger.tap([270, 880]);  // "Tap to start"; the first level is won without steering
    const wheel = await atRest(page, (p) => p.controls?.ClaimButton?.at, 'the wheel after the win',
                               120000);
    await finger.tap(wheel.controls.ClaimButton.at);
    // The claim loads the next level, whose start screen shows the money paid.
    const next = await web.waitForProbe(page, (p) => p.level_text === 'Level 2' && p.state === 0,
                                        'the next level', 30000);
    const paid = Number(next.money_text);
    assert.ok(paid >= 250, `the money after the claim: ${next.money_text}`);
    let reloaded = await reload(page);
    assert.deepEqual([reloaded.level_text, reloaded.money_text], ['Level 2', next.money_text],
                     'the reload shows the money the wheel paid');

    const upgrade = reloaded.upgrades.find((u) => u.price > 0 && u.price <= paid);
    assert.ok(upgrade, `an upgrade the money buys: ${JSON.stringify(reloaded.upgrades)}`);
    await finger.tap(upgrade.at);
    const bought = await web.waitForProbe(
        page, (p) => p.upgrades.find((u) => u.name === upgrade.name)?.level === upgrade.level + 1,
        'the upgrade bought', 5000);
    assert.equal(Number(bought.money_text), paid - upgrade.price, 'the price is paid');
    reloaded = await reload(page);
    const kept = reloaded.upgrades.find((u) => u.name === upgrade.name);
    assert.equal(kept.level, upgrade.level + 1, 'the upgrade is kept');
    assert.equal(reloaded.money_text, bought.money_text, 'the money after the purchase is kept');
    assert.deepEqual(errors, []);
    await context.close();
});
