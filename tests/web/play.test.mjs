// The page on a phone: its download keeps within its budget, it starts at a finger's tap,
// steers with a finger, and fills a phone's screen at its device pixels.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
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

test('download, tap to start and steering by touch', async () => {
    const { page, errors, context } = await web.openPhone(browser);
    let bytes = 0;
    const sizes = [];
    page.on('requestfinished', (r) => sizes.push(r.sizes().then((s) => {
        bytes += s.responseBodySize + s.responseHeadersSize;
    })));
    await page.goto(server.url);
    const firstFrameMs = await web.waitForFirstFrame(page);
    await Promise.all(sizes);
    console.log(`download ${(bytes / 1e6).toFixed(2)} MB compressed, first frame at ` +
                `${firstFrameMs.toFixed(0)} ms`);
    assert.ok(bytes <= 8e6, `the page downloads ${bytes} bytes, more than 8 MB`);
    // The time to the first frame follows the machine's load: tests/web/measure.mjs reports it.

    const before = await web.probe(page);
    assert.equal(before.state, 0, 'the level waits for the start');
    assert.equal(before.level_text, 'Level 1');
    const sound = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
    // Headless chromium lets sound start without a gesture, so only the state after it is
    // telling here.
    const finger = await web.touch(page);
    await finger.tap([270, 880]);  // the "Tap to start" prompt
    const started = await web.waitForProbe(page, (p) => p.state === 2 || p.state === 1,
                                           'the level in play');
    assert.equal(await sound(), 'running', 'the game plays sound once tapped');
    const x0 = started.player[0];
    await finger.drag([200, 700], [420, 700], 15, 30);
    const moved = await web.waitForProbe(page, (p) => p.player[0] > x0 + 0.5,
                                         'the player steered right', 5000);
    assert.ok(moved.player[1] > started.player[1], 'the player runs forward');
    await page.screenshot({ path: join(web.shotsDir, 'play-540x960.png') });
    assert.deepEqual(errors, [], 'no script error on the page');
    await context.close();
});

for (const [width, height, scale] of [[390, 844, 3], [360, 780, 3]]) {
    test(`a ${width}x${height} phone at ${scale}x fills its screen`, async () => {
        const { page, errors, context } = await web.openPhone(browser, { width, height, scale });
        await page.goto(server.url);
        await web.waitForFirstFrame(page);
        await page.waitForTimeout(500);
        const canvas = await page.evaluate(() => {
            const c = Module.canvas;
            return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
        });
        assert.deepEqual([canvas.cw, canvas.ch], [width, height], 'the canvas fills the page');
        assert.deepEqual([canvas.w, canvas.h], [width * scale, height * scale],
                         'it draws at the device pixels');
        const png = await page.screenshot({ path: join(web.shotsDir, `start-${width}x${height}.png`) });
        const look = await web.distinctColours(page, png);
        assert.ok(look.colours > 40, `the start screen shows only ${look.colours} colours`);
        assert.equal((await web.probe(page)).level_text, 'Level 1');
        assert.deepEqual(errors, []);
        await context.close();
    });
}

test('what the address asks for and the page cannot do is told on the console', async () => {
    const cases = [
        ['?replay=run.txt', /run\.txt: the page does not play back recordings made on the desktop/],
        ['?autopilot&levels=abc&frames=5', /"levels=abc" is not a valid value/],
        ['?autopilot&colour=red&frames=5', /unknown parameter "colour=red"/],
        ['?autopilot&remote-config=ftp%3A%2F%2Fx&frames=5', /"remote-config=ftp:\/\/x" is not a valid value/],
    ];
    for (const [query, message] of cases) {
        const { page, console, context } = await web.openPhone(browser);
        await page.goto(server.url + query);
        await page.waitForFunction(() => window.Module && Module.tarvokExitCode !== undefined,
                                   null, { timeout: 60000 });
        assert.ok(console.some((l) => message.test(l.text)),
                  `${query}: no console line like ${message}`);
        await context.close();
    }
});
