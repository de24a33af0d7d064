// The page's figures on this machine: the time from navigation to its first frame, and the
// frame time of Level 5 in the page against the desktop window, both drawn by a software
// renderer (the page through chromium's SwiftShader at 540x960, the window
// through Mesa under Xvfb at 540x960), measured in one run. The autopilot plays in both, at
// real frame times and uncapped. The two renderers differ, so the program's frames are also
// measured without drawing (the autopilot's frames between pictures, against the desktop's
// headless run). Prints one JSON line; not a test (the figures follow the
// machine's load).
//     node tests/web/measure.mjs        (after scripts/web --build-only and the desktop build)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

import * as web from './lib.mjs';

const level5 = 'Set Level/LastLevel=4';
const settleMs = 3000;
const sampleMs = 6000;
const simFrames = 3000;

async function firstFrameMs() {
    const server = await web.servePage();
    const browser = await web.launchBrowser();
    try {
        const { page } = await web.openPhone(browser);
        await page.goto(server.url);
        return await web.waitForFirstFrame(page);
    } finally {
        await browser.close();
        server.close();
    }
}

async function pageFrameMs() {
    const server = await web.servePage();
    const browser = await chromium.launch({
        executablePath: process.env.TARVOK_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--disable-gpu-vsync', '--disable-frame-rate-limit'],
    });
    try {
        const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
        const page = await context.newPage();
        await page.goto(`${server.url}?watch&debug=${encodeURIComponent(level5)}`);
        await web.waitForFirstFrame(page);
        await page.waitForTimeout(settleMs);
        const hud = await web.probe(page);
        const t0 = Date.now();
        const ms = await page.evaluate((sample) => new Promise((done) => {
            const times = [];
            const start = performance.now();
            function tick(t) {
                times.push(t);
                if (t - start < sample) requestAnimationFrame(tick);
                else {
                    const d = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
                    done({ median: d[d.length >> 1], mean: (t - times[0]) / (times.length - 1) });
                }
            }
            requestAnimationFrame(tick);
        }), sampleMs);
        // The program's own share of a frame (simulation and issuing the drawing), apart from
        // what the browser's renderer does with it afterwards.
        const cost = await web.probe(page);
        // The game's own frames over the same time: the browser may show fewer pictures (or
        // run its frame callbacks more often) than the game draws.
        const game = (Date.now() - t0) / (cost.frames - hud.frames);
        return { ...ms, level: hud.level_text, state: hud.state, wasm: cost.frame_ms,
                 draw: cost.draw_ms, game };
    } finally {
        await browser.close();
        server.close();
    }
}

function desktopFrameMs() {
    const run = (frames) => {
        const profile = mkdtempSync(join(tmpdir(), 'tarvok-measure-'));
        const start = process.hrtime.bigint();
        try {
            execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', web.desktopTarvok,
                                      '--autopilot', '--uncapped', '--frames', String(frames),
                                      '--debug', level5, '--assets', join(web.sourceDir, 'assets'),
                                      '--profile', profile], { stdio: 'ignore' });
        } finally {
            rmSync(profile, { recursive: true, force: true });
        }
        return Number(process.hrtime.bigint() - start) / 1e6;
    };
    // The difference of two runs leaves the start-up out.
    const short = run(200);
    const long = run(800);
    return (long - short) / 600;
}

/// What the program's frames cost without drawing (the simulation, the game and the autopilot
/// at Level 5), in the page's autopilot run and the desktop's headless run.
async function pageUndrawnFrameMs() {
    const server = await web.servePage();
    const browser = await web.launchBrowser();
    try {
        const { page } = await web.openPhone(browser);
        await page.goto(`${server.url}?autopilot&levels=100&frames=${simFrames}&debug=${encodeURIComponent(level5)}`);
        await web.waitForRunEnd(page, 120000);
        return await page.evaluate(() => Module.tarvokUndrawnFrameMs);
    } finally {
        await browser.close();
        server.close();
    }
}

function desktopUndrawnFrameMs() {
    const run = (frames) => {
        const profile = mkdtempSync(join(tmpdir(), 'tarvok-measure-'));
        const start = process.hrtime.bigint();
        try {
            execFileSync(web.desktopTarvok, ['--headless', '--levels', '100', '--frames', String(frames), '--debug',
                                             level5, '--assets', join(web.sourceDir, 'assets'),
                                             '--profile', profile], { stdio: 'ignore' });
        } finally {
            rmSync(profile, { recursive: true, force: true });
        }
        return Number(process.hrtime.bigint() - start) / 1e6;
    };
    return (run(simFrames) - run(200)) / (simFrames - 200);
}

const first = await firstFrameMs();
const pageSim = await pageUndrawnFrameMs();
const desktopSim = desktopUndrawnFrameMs();
const page = await pageFrameMs();
const desktop = desktopFrameMs();
console.log(JSON.stringify({
    first_frame_ms: +first.toFixed(0),
    page_game_frame_ms: +page.game.toFixed(2),
    page_frame_ms: +page.mean.toFixed(2), page_median_ms: +page.median.toFixed(2),
    page_wasm_frame_ms: +page.wasm.toFixed(2), page_wasm_draw_ms: +page.draw.toFixed(2),
    page_hud: page.level, desktop_frame_ms: +desktop.toFixed(2),
    ratio: +(page.game / desktop).toFixed(2),
    page_undrawn_frame_ms: +pageSim.toFixed(3), desktop_undrawn_frame_ms: +desktopSim.toFixed(3),
    undrawn_ratio: +(pageSim / desktopSim).toFixed(2), load: loadavg().map((x) => +x.toFixed(1)),
}));
