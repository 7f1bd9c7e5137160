#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pinflow
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless (progress is still saved)."
  args=(--headless "${args[@]}")
fi
exec ./build/release/pinflow "${args[@]}"
