#!/usr/bin/env bash
# Builds the browser version of the game into build/web and serves it on 127.0.0.1:8080.
# Installs what is missing first (Debian's packages, the browser test's npm packages), and builds
# the C and C++ libraries from Debian's source packages once (cached under ~/.cache/pinflow/web).
#   ./scripts/web.sh                  build and serve on this machine only
#   ./scripts/web.sh --host 0.0.0.0   serve to the local network too (a phone on the same Wi-Fi
#                                     opens http://<this machine's address>:8080/)
#   ./scripts/web.sh --port N         another port
#   ./scripts/web.sh --build-only     build, do not serve (the test script uses this)
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done

./scripts/web/install-tools.sh
# Debian's emscripten runs its JavaScript tools on the machine's node; they need Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
./scripts/web/build-deps.sh
jobs=${PINFLOW_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
emcmake cmake -S . -B build/web -G Ninja -C build/web-deps.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j "$jobs"
# The browser test's driver, exactly as locked.
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

if [ "$serve" -eq 1 ]; then
  exec node tests/web/serve.mjs build/web --host "$host" --port "$port"
fi
