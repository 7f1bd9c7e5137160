#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The browser version too: the suite plays it in a headless browser.
./scripts/web.sh --build-only
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -j "$(nproc)"
