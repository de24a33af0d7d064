// Shared by the browser tests: the page served from build/web, Debian's chromium driven by
// playwright-core (no browser of its own), and the page's probe.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.TARVOK_WEB_PAGE || join(sourceDir, 'build/web');
export const desktopTarvok = process.env.TARVOK_DESKTOP || join(sourceDir, 'build/test/tarvok');
/// Where the tests leave their screenshots (kept by CI and for a person to look at).
export const shotsDir = process.env.TARVOK_WEB_SHOTS || join(pageDir, 'shots');

/// Serves the page on a free port of 127.0.0.1; resolves to { url, close }.
export async function servePage() {
    const server = spawn(process.execPath,
                         [join(sourceDir, 'scripts/web-serve.mjs'), pageDir, '0', '127.0.0.1'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    for await (const chunk of server.stdout) {
        text += chunk;
        const m = /serving (\S+)/.exec(text);
        if (m) return { url: m[1], close: () => server.kill() };
    }
    throw new Error('the page server did not start');
}

export async function launchBrowser() {
    return chromium.launch({
        executablePath: process.env.TARVOK_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
}

/// A phone-shaped page (touch, device pixels) with its console lines collected.
export async function openPhone(browser, { width = 540, height = 960, scale = 1 } = {}) {
    const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const console = [];
    const errors = [];
    page.on('console', (m) => console.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => errors.push(String(e)));
    return { context, page, console, errors };
}

/// Report lines: the console lines that are JSON objects, as the desktop prints them.
export function reportLines(consoleLines) {
    return consoleLines.filter((l) => l.type === 'log' && l.text.startsWith('{')).map((l) => l.text);
}

export async function probe(page) {
    return JSON.parse(await page.evaluate(() => Module.tarvokProbe()));
}

/// Waits until `test(probe)` holds, probing every 200 ms; fails with the last probe.
export async function waitForProbe(page, test, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
        last = await probe(page).catch(() => null);
        if (last && test(last)) return last;
        await page.waitForTimeout(200);
    }
    throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
}

export async function waitForFirstFrame(page, timeoutMs = 30000) {
    await page.waitForFunction(() => window.Module && Module.tarvokFirstFrameMs !== undefined,
                               null, { timeout: timeoutMs });
    return page.evaluate(() => Module.tarvokFirstFrameMs);
}

/// The last report line's figures.
export function lastReport(consoleLines) {
    const lines = reportLines(consoleLines);
    return lines.length ? JSON.parse(lines[lines.length - 1]) : null;
}

/// Waits for an autopilot run's end and for its progress to be in the browser's storage.
export async function waitForRunEnd(page, timeoutMs) {
    await page.waitForFunction(() => Module.tarvokExitCode !== undefined, null,
                               { timeout: timeoutMs, polling: 500 });
    await page.waitForFunction(() => !Module.tarvokProfileBusy(), null, { timeout: 10000 });
    return page.evaluate(() => Module.tarvokExitCode);
}

/// A finger on the page through the browser's own touch events (CSS pixels).
export async function touch(page) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })),
    });
    return {
        async drag(from, to, steps = 12, stepMs = 33) {
            await send('touchStart', [from]);
            for (let i = 1; i <= steps; ++i) {
                const u = i / steps;
                await send('touchMove', [[from[0] + (to[0] - from[0]) * u,
                                          from[1] + (to[1] - from[1]) * u]]);
                await page.waitForTimeout(stepMs);
            }
            await page.waitForTimeout(stepMs * 4);
            await send('touchEnd', []);
        },
        async tap(at) {
            await send('touchStart', [at]);
            await page.waitForTimeout(60);
            await send('touchEnd', []);
        },
    };
}

/// How many distinct colours a screenshot holds, sampled on a grid (decoded by the page).
export async function distinctColours(page, png) {
    return page.evaluate(async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const data = g.getImageData(0, 0, c.width, c.height).data;
        const seen = new Set();
        for (let y = 0; y < c.height; y += 8)
            for (let x = 0; x < c.width; x += 8) {
                const i = (y * c.width + x) * 4;
                seen.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | (data[i + 2] >> 3));
            }
        return { width: img.width, height: img.height, colours: seen.size };
    }, png.toString('base64'));
}

export async function closeQuietly(...things) {
    for (const t of things) {
        try {
            await t?.close?.();
        } catch {
            // already gone
        }
    }
}

export { once };
