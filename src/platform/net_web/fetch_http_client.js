// The page's side of FetchHttpClient (fetch_http_client.hpp), linked with --js-library:
// Module.tarvokHttp.clients[token] holds a client's open fetches (their abort controllers, by
// id) and its finished results, oldest first, until the program takes them at a frame's start.
// Errors are HttpError's numbers: 0 answered, 1 timed out, 2 no connection, 3 body too large,
// 4 connection broken.
mergeInto(LibraryManager.library, {
    tarvok_http_open: function () {
        var h = Module.tarvokHttp || (Module.tarvokHttp = { next: 1, clients: {} });
        var token = h.next++;
        h.clients[token] = { open: {}, done: [] };
        return token;
    },

    tarvok_http_close: function (token) {
        var c = Module.tarvokHttp.clients[token];
        if (!c) return;
        for (var id in c.open) c.open[id].abort();
        delete Module.tarvokHttp.clients[token];
    },

    tarvok_http_cancel: function (token, id) {
        var c = Module.tarvokHttp.clients[token];
        if (!c) return;
        var abort = c.open[id];
        if (abort) {
            delete c.open[id];
            abort.abort();
        }
        c.done = c.done.filter(function (r) { return r.id !== id; });
    },

    tarvok_http_send: function (token, id, method, url, headers, body, bodyLength, timeoutMs,
                                maxBodyBytes) {
        var c = Module.tarvokHttp.clients[token];
        var target = UTF8ToString(url);
        var abort = new AbortController();
        var init = { method: UTF8ToString(method), headers: [], redirect: 'follow',
                     cache: 'no-store', signal: abort.signal };
        var lines = UTF8ToString(headers).split('\n');
        for (var i = 0; i + 1 < lines.length; i += 2) init.headers.push([lines[i], lines[i + 1]]);
        if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
        var timedOut = false;
        var timer = setTimeout(function () {
            timedOut = true;
            abort.abort();
        }, timeoutMs);
        c.open[id] = abort;
        var status = 0;
        var headerText = '';
        function finish(result) {
            clearTimeout(timer);
            if (c.open[id] !== abort) return;  // cancelled, or the client is gone
            delete c.open[id];
            result.id = id;
            result.status = result.status || 0;
            c.done.push(result);
        }
        function origin(u) {
            try {
                return new URL(u, location.href).origin;
            } catch (e) {
                return '';
            }
        }
        function failed(e) {
            finish({ error: timedOut ? 1 : (status ? 4 : 2), status: status, headers: headerText,
                     detail: String((e && e.message) || e) });
        }
        fetch(target, init).then(function (response) {
            // The browser has followed any redirects: only an answer from the request's own
            // origin is taken.
            if (response.url && origin(response.url) !== origin(target)) {
                abort.abort();
                return finish({ error: 4, detail: 'redirected to another host (' + response.url + ')' });
            }
            status = response.status;
            response.headers.forEach(function (value, name) {
                headerText += name + '\n' + value + '\n';
            });
            var parts = [];
            var size = 0;
            function done() {
                var all = new Uint8Array(size);
                var at = 0;
                parts.forEach(function (p) {
                    all.set(p, at);
                    at += p.length;
                });
                finish({ error: 0, status: status, headers: headerText, body: all });
            }
            if (!response.body) return done();
            var reader = response.body.getReader();
            function more() {
                return reader.read().then(function (chunk) {
                    if (chunk.done) return done();
                    size += chunk.value.length;
                    if (size > maxBodyBytes) {
                        abort.abort();
                        return finish({ error: 3, status: status, headers: headerText });
                    }
                    parts.push(chunk.value);
                    return more();
                });
            }
            return more();
        }).catch(failed);
    },

    // Takes the client's oldest finished result as its current one: its id, or 0 for none.
    tarvok_http_next: function (token) {
        var c = Module.tarvokHttp.clients[token];
        if (!c || !c.done.length) return 0;
        var r = c.done.shift();
        var bytes = function (s) { return new TextEncoder().encode(s || ''); };
        c.current = { numbers: [r.error, r.status],
                      parts: [bytes(r.headers), r.body || new Uint8Array(0), bytes(r.detail)] };
        return r.id;
    },

    // The current result's error (0) and status (1).
    tarvok_http_number: function (token, which) {
        return Module.tarvokHttp.clients[token].current.numbers[which];
    },

    // The byte length of the current result's headers (0), body (1) or detail (2), and a copy.
    tarvok_http_length: function (token, which) {
        return Module.tarvokHttp.clients[token].current.parts[which].length;
    },
    tarvok_http_copy: function (token, which, into) {
        HEAPU8.set(Module.tarvokHttp.clients[token].current.parts[which], into);
    },
});
