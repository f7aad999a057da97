#!/usr/bin/env bash
# The browser build's tests (scripts/test --web): the desktop game and the room server
# in build/ and the page in build-web/, then tests/web/page-tests.js in Debian's chromium through
# playwright-core (from the npm registry, into build-web/node).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target keepfall keepfall-server
"$root/scripts/web" --build

node_dir="$root/build-web/node"
mkdir -p "$node_dir"
cp "$root/tests/web/package.json" "$node_dir/"
(cd "$node_dir" && npm install --no-audit --no-fund --silent)

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 "$root/scripts/web.d/serve.py" "$root/build-web/web" "$port" &
server=$!
trap 'kill "$server"' EXIT
python3 - "$port" <<'WAIT'
import socket, sys, time
for _ in range(100):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1).close()
        break
    except OSError:
        time.sleep(0.1)
WAIT
NODE_PATH="$node_dir/node_modules" node "$root/tests/web/page-tests.js" \
  "http://127.0.0.1:$port/keepfall.html" "$root/build/app/keepfall" "$root/build-web/test-output" \
  "$root/build/server/keepfall-server"
