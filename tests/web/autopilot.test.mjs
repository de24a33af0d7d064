// The autopilot in the page plays the first eight levels of a fresh profile and wins each;
// its report lines on the console equal the desktop's headless run at the same seed and frame
// rate, character for character (floats as printed).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import * as web from './lib.mjs';

const levels = 8;
const seed = 5;
const fps = 60;
let server;
let browser;

before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
});
after(() => web.closeQuietly(browser, server));

async function desktopLines() {
    const profile = mkdtempSync(join(tmpdir(), 'tarvok-web-desktop-'));
    try {
        const { stdout } = await promisify(execFile)(web.desktopTarvok, [
            '--headless', '--levels', String(levels), '--seed', String(seed), '--fps', String(fps),
            '--assets', join(web.sourceDir, 'assets'), '--profile', profile,
        ], { maxBuffer: 64 << 20 });
        return stdout.split('\n').filter((l) => l.startsWith('{'));
    } finally {
        rmSync(profile, { recursive: true, force: true });
    }
}

test('eight autopilot levels in the page match the desktop line for line', async () => {
    const desktop = desktopLines();
    const { page, console, errors } = await web.openPhone(browser);
    await page.goto(`${server.url}?autopilot&levels=${levels}&seed=${seed}&fps=${fps}`);
    const code = await web.waitForRunEnd(page, 20 * 60 * 1000);
    assert.equal(code, 0, 'the run ends with code 0');
    const lines = web.reportLines(console);
    assert.equal(lines.length, levels, `${levels} report lines`);
    lines.forEach((l, i) => assert.equal(JSON.parse(l).result, 'Win', `level ${i + 1} won`));
    const expected = await desktop;
    assert.equal(expected.length, levels);
    for (let i = 0; i < levels; ++i) assert.equal(lines[i], expected[i], `level ${i + 1}`);
    assert.deepEqual(errors, [], 'no script error on the page');
    await page.context().close();
});
