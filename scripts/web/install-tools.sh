#!/usr/bin/env bash
# Installs what the browser build and its test need from Debian: the WebAssembly compiler, the
# browser the test drives, tcl (SQLite makes its one-file source with it), dpkg-dev for
# `apt-get source`, and the header-only libraries. A deb-src entry is added when there is none,
# since every C and C++ dependency is built from Debian's own source packages.
set -euo pipefail

packages=(
  emscripten chromium tcl dpkg-dev ninja-build cmake pkg-config
  nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev fonts-dejavu-core
)
# A node from elsewhere is kept with the npm it brought; Debian's comes only where there is none.
command -v npm >/dev/null || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo -n)
fi
export DEBIAN_FRONTEND=noninteractive
updated=0
update_lists() {
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq || true
    updated=1
  fi
}

if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding a deb-src entry for Debian's source packages"
  . /etc/os-release
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/pinflow-deb-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  updated=0
  update_lists
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  update_lists
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
