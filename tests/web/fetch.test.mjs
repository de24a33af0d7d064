// The page talks to servers through the browser's fetch: the remote configuration is fetched
// (and its stored validator sent on the next start), a redirect is followed on the same host
// and refused to another, a body past the limit is refused, a server that does not answer
// times out, and analytics events reach their
// server. The servers are small local ones on another port (so CORS applies, as it would to a
// real server); the page logs what happened on the console.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import * as web from './lib.mjs';

let server;
let browser;
let api;
const seen = [];

/// The configuration and analytics server: what it answers by path, CORS allowing any page.
function answer(req, res, body) {
    const base = `http://127.0.0.1:${api.address().port}`;
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.setHeader('Access-Control-Allow-Headers', '*');
    res.setHeader('Access-Control-Expose-Headers', 'ETag, Last-Modified');
    if (req.method === 'OPTIONS') return res.writeHead(204).end();
    seen.push({ method: req.method, path: req.url, ifNoneMatch: req.headers['if-none-match'], body });
    const json = { 'Content-Type': 'application/json' };
    switch (req.url) {
        case '/config.json':
            if (req.headers['if-none-match'] === '"v1"') return res.writeHead(304).end();
            return res.writeHead(200, { ...json, ETag: '"v1"' }).end('{"Analytics": true}');
        case '/hop':
            return res.writeHead(302, { Location: '/config.json' }).end();
        case '/away':  // the same server under another name: another origin
            return res.writeHead(302, { Location: base.replace('127.0.0.1', 'localhost') + '/config.json' }).end();
        case '/big':
            return res.writeHead(200, json).end(`{"Big": "${'x'.repeat(300 * 1024)}"}`);
        case '/slow':  // never answers: the game's configuration gives it 10 s
            return undefined;
        case '/events':
            return res.writeHead(200).end();
        default:
            return res.writeHead(404).end();
    }
}

before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
    api = createServer((req, res) => {
        let body = '';
        req.on('data', (c) => { body += c; });
        req.on('end', () => answer(req, res, body));
    });
    await new Promise((r) => api.listen(0, '127.0.0.1', r));
});
after(() => web.closeQuietly(browser, server, api));

/// Opens the page with `query`, waits for a console line like `pattern`, returns the lines.
async function openAndWait(page, consoleLines, query, pattern) {
    await page.goto(server.url + query);
    await web.waitForFirstFrame(page);
    const end = Date.now() + 20000;
    while (Date.now() < end && !consoleLines.some((l) => pattern.test(l.text)))
        await page.waitForTimeout(100);
    return consoleLines.find((l) => pattern.test(l.text));
}

test('the remote configuration comes by fetch, redirects only on its own host', async () => {
    const base = `http://127.0.0.1:${api.address().port}`;
    const cases = [
        ['/config.json', /remote configuration .*config\.json: 1 keys fetched/],
        ['/hop', /remote configuration .*\/hop: 1 keys fetched/],
        ['/away', /remote configuration .*\/away: .*redirected to another host \(http:\/\/localhost:/],
        ['/big', /remote configuration .*\/big: body over 256 KB/],
        ['/slow', /remote configuration .*\/slow: timed out/],
    ];
    for (const [path, pattern] of cases) {
        const { page, console, context } = await web.openPhone(browser);
        const line = await openAndWait(page, console, `?remote-config=${encodeURIComponent(base + path)}`, pattern);
        assert.ok(line, `${path}: no console line like ${pattern}; got ${console.map((l) => l.text).join(' | ')}`);
        if (path === '/config.json') {
            // The next start asks with the stored validator and keeps what it has.
            seen.length = 0;
            await page.waitForFunction(() => !Module.tarvokProfileBusy(), null, { timeout: 10000 });
            await page.reload();
            await web.waitForFirstFrame(page);
            await page.waitForTimeout(1000);
            const again = seen.find((s) => s.path === '/config.json');
            assert.equal(again?.ifNoneMatch, '"v1"', 'the second start sends the stored ETag');
        }
        await context.close();
    }
});

test('analytics events reach their server from the page', async () => {
    const base = `http://127.0.0.1:${api.address().port}`;
    seen.length = 0;
    const { page, context } = await web.openPhone(browser);
    await page.goto(`${server.url}?autopilot&levels=1&analytics-url=${encodeURIComponent(base + '/events')}`);
    assert.equal(await web.waitForRunEnd(page, 120000), 0);
    const end = Date.now() + 10000;
    while (Date.now() < end && !seen.some((s) => s.path === '/events')) await page.waitForTimeout(100);
    const posted = seen.filter((s) => s.path === '/events' && s.method === 'POST');
    assert.ok(posted.length > 0, 'a batch was posted');
    const events = posted.flatMap((p) => JSON.parse(p.body)).map((e) => e.event);
    assert.ok(events.includes('level_started'), `events posted: ${events.join(' ')}`);
    await context.close();
});
