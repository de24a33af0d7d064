#!/usr/bin/env bash
# The game against a local configuration server and analytics endpoint (Python's http.server on
# 127.0.0.1): the configuration is fetched and stored, and every event of a run reaches the
# endpoint by the next run's start, or is still stored; none is lost, none changes.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

python3 - "$work" <<'PY' &
import http.server, json, os, sys, threading
work = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        body = json.dumps({"GateVariant": 1, "RemoteStringExample": "from the server"}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("ETag", '"e2e-1"')
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        with open(os.path.join(work, "received.jsonl"), "a") as f:
            for event in json.loads(body):
                f.write(json.dumps(event) + "\n")
        self.send_response(204)
        self.end_headers()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(work, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(work, "port.tmp"), os.path.join(work, "port"))
threading.Timer(120, server.shutdown).start()  # never outlives a stuck test
server.serve_forever()
PY
server_pid=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.1; done
port="$(cat "$work/port")"
base="http://127.0.0.1:$port"

run() {
    "$tarvok" --headless --assets "$src/assets" --profile "$work/profile" --levels "$1" \
        --remote-config "$base/config.json" --analytics-url "$base/events" \
        >>"$work/report.jsonl" 2>>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
}
run 2
run 1

python3 - "$work" <<'PY'
import json, os, sqlite3, sys
work = sys.argv[1]
db = sqlite3.connect(os.path.join(work, "profile", "settings.db"))
settings = dict(db.execute("SELECT key, value FROM settings"))
assert json.loads(settings["RemoteConfig.Body"])["GateVariant"] == 1, settings
assert settings["RemoteConfig.ETag"] == '"e2e-1"', settings
stored = {r[0] for r in db.execute("SELECT sequence FROM analytics_events")}
received = [json.loads(l) for l in open(os.path.join(work, "received.jsonl"))]
first = {}
for e in received:
    key = (e["install_id"], e["sequence"])
    assert first.setdefault(key, e) == e, ("a copy differs", e, first[key])
    assert set(e) == {"install_id", "sequence", "event", "level", "time_ms"}, e
ids = {k[0] for k in first}
assert len(ids) == 1, ids
sent = {k[1] for k in first}
reports = [json.loads(l) for l in open(os.path.join(work, "report.jsonl"))]
total = sum(len(r["analytics"]) for r in reports)
assert total == 6, reports  # two levels, then one: a start and an end each
assert sent | stored == set(range(1, total + 1)), (sorted(sent), sorted(stored))
assert set(range(1, 5)) <= sent, sorted(sent)  # the first run's, by the second run's start
print(f"live_services: OK ({len(received)} received, {len(stored)} still stored)")
PY
