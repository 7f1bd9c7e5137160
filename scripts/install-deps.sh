#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Only what is missing is installed; runs as root or through sudo, never asks.
# With --fuzz it also installs clang and its sanitizer runtimes for the clang presets.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbullet-dev libbox2d-dev
  libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libstb-dev libglm-dev libcpp-httplib-dev libcli11-dev
  libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  openssl
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo -n)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
