// Serves a folder (the built page) over HTTP with gzip, as a phone would download it.
//     node scripts/web-serve.mjs FOLDER [PORT] [HOST]
// Prints "serving http://HOST:PORT/" once it listens (PORT 0: any free one). Files are read once and kept compressed.
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8034);
const host = process.argv[4] || '127.0.0.1';
const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
    '.json': 'application/json',
};
const cache = new Map();

function load(file) {
    const mtime = statSync(file).mtimeMs;
    const hit = cache.get(file);
    if (hit && hit.mtime === mtime) return hit;
    const body = readFileSync(file);
    const entry = { mtime, body, gz: gzipSync(body, { level: 9 }) };
    cache.set(file, entry);
    return entry;
}

const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end();
        return;
    }
    try {
        if (statSync(file).isDirectory()) file = join(file, 'index.html');
        const entry = load(file);
        const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
        const body = gzip ? entry.gz : entry.body;
        const headers = {
            'Content-Type': types[extname(file)] || 'application/octet-stream',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
        };
        if (gzip) headers['Content-Encoding'] = 'gzip';
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
});
server.listen(port, host, () => console.log(`serving http://${host}:${server.address().port}/`));
