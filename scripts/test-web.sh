#!/usr/bin/env bash
# The browser build, played in Debian's headless chromium: builds build-web/ (and the plain build's
# resources when missing), serves it on 127.0.0.1 and drives the page with playwright-core
# (tools/webtest/page-test.mjs). Leaves the title's screenshot and the figures in build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build-web.sh build-web
site=build-web/site
cp tools/webtest/page-test.mjs build-web/webtest/
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >build-web/http.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
python3 - "$port" <<'PY'
import sys, time, urllib.request
for _ in range(100):
    try:
        urllib.request.urlopen("http://127.0.0.1:%s/index.html" % sys.argv[1], timeout=1)
        break
    except OSError:
        time.sleep(0.1)
PY
echo "== page test on http://127.0.0.1:$port/"
node build-web/webtest/page-test.mjs "http://127.0.0.1:$port/index.html" build-web/title.png build-web/figures.json
