#!/usr/bin/env bash
# Builds every C and C++ library the browser build links, from Debian's source packages, with
# Emscripten. Each library is built once per source version and recipe into its own prefix under
# the cache folder (PINFLOW_WEB_CACHE, default ~/.cache/pinflow/web), so later builds and a second
# CI run only check the stamps. Prints the CMake arguments the game's web configuration needs on
# the last line of build/web-deps.cmake.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cache=${PINFLOW_WEB_CACHE:-$HOME/.cache/pinflow/web}
jobs=${PINFLOW_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
# Debian's emscripten runs its JavaScript tools on the machine's node; they need Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$cache/src" "$root/build"
emcc_version=$(emcc --version | head -1)

# The newest version of a source package the archive offers.
source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Unpacks a source package once (Debian's patches applied) and prints its folder.
fetch_source() {
  local package=$1 version=$2
  local dir="$cache/src/$package-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -qq "$package=$version" >/dev/null)
    local tree
    tree=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$tree" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

emcmake_build() {
  local source=$1 prefix=$2
  shift 2
  local build="$prefix.build"
  rm -rf "$build"
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$(IFS=";"; echo "${prefixes[*]}")" -DCMAKE_PREFIX_PATH=/ "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log"; return 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  rm -rf "$build"
}

recipe_libsdl2() {
  emcmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
recipe_freetype() {
  emcmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
recipe_libsdl2_ttf() {
  emcmake_build "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# The game's sounds are WAV files: every decoder beyond the built-in one stays out.
recipe_libsdl2_mixer() {
  emcmake_build "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}
recipe_bullet() {
  emcmake_build "$1" "$2" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}
recipe_box2d() {
  emcmake_build "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
recipe_pugixml() {
  emcmake_build "$1" "$2" -DPUGIXML_BUILD_TESTS=OFF
}
# SQLite's source package is the full tree: its one-file form is made on the host (with tclsh),
# then compiled for the browser: one thread, and the rollback journal, since the browser's file
# system has no shared memory for a write-ahead log.
recipe_sqlite3() {
  local build="$2.build"
  rm -rf "$build" && mkdir -p "$build" "$2/include" "$2/lib"
  (cd "$build" && "$1/configure" >"$build.log" 2>&1 && make sqlite3.c >>"$build.log" 2>&1) ||
    { tail -30 "$build.log"; return 1; }
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL
  emar rcs "$2/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$2/include/"
  rm -rf "$build"
}

# package (Debian source name), recipe; later ones may use the earlier ones' prefixes.
libraries=(libsdl2 freetype libsdl2-ttf libsdl2-mixer bullet box2d pugixml sqlite3)
prefixes=()
key_chain=$emcc_version
built=0
start=$(date +%s)
for package in "${libraries[@]}"; do
  recipe="recipe_${package//-/_}"
  version=$(source_version "$package")
  [ -n "$version" ] || { echo "No Debian source package '$package' (is there a deb-src entry?)" >&2; exit 1; }
  # The key names the version, the recipe's own text and everything built before it.
  key_chain="$key_chain $(declare -f "$recipe" emcmake_build | sha1sum | cut -c1-12) $package=$version"
  key=$(echo "$key_chain" | sha1sum | cut -c1-12)
  prefix="$cache/$package-${version//[:+~]/_}-$key"
  if [ ! -f "$prefix/.built" ]; then
    echo "Building $package $version for the browser"
    rm -rf "$prefix"
    source=$(fetch_source "$package" "$version")
    "$recipe" "$source" "$prefix"
    touch "$prefix/.built"
    built=$((built + 1))
  fi
  prefixes+=("$prefix")
  # Builds of other versions or recipes of this library are not used again.
  for old in "$cache/$package-"[0-9]*; do
    case "$old" in "$prefix" | "$prefix".*) ;; *) rm -rf "$old" ;; esac
  done
done
# The header-only libraries come from Debian's -dev packages. Their own CMake files point at
# /usr/include, where the host's C library would shadow the browser's, so only their own folders
# are copied into a prefix of their own, with small package files naming them.
stage_headers() {
  local prefix=$1
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  for folder in nlohmann glm CLI stb; do cp -rL "/usr/include/$folder" "$prefix/include/"; done
  local target
  for target in "nlohmann_json nlohmann_json::nlohmann_json include" "glm glm::glm include" \
                "CLI11 CLI11::CLI11 include"; do
    set -- $target
    mkdir -p "$prefix/lib/cmake/$1"
    cat >"$prefix/lib/cmake/$1/$1Config.cmake" <<CMAKE
if(NOT TARGET $2)
  add_library($2 INTERFACE IMPORTED)
  set_target_properties($2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../$3")
endif()
CMAKE
    # The version the Debian package says, compatible within its major version (Debian's own
    # version files also demand a 64-bit build for glm).
    local version
    version=$(sed -n 's/^ *set(PACKAGE_VERSION "\([^"]*\)").*/\1/p' "/usr/share/cmake/$1/$1ConfigVersion.cmake" | head -1)
    cat >"$prefix/lib/cmake/$1/$1ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$version")
string(REGEX MATCH "^[0-9]+" _major "\${PACKAGE_VERSION}")
if(NOT PACKAGE_FIND_VERSION OR PACKAGE_FIND_VERSION_MAJOR STREQUAL _major)
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
  set(PACKAGE_VERSION_EXACT TRUE)
endif()
CMAKE
  done
  # The image code's implementations are compiled into the game (no prebuilt library here).
  printf 'prefix=%s\nName: stb\nDescription: stb headers\nVersion: 0.0\nCflags: -I${prefix}/include/stb\n' \
    "$prefix" >"$prefix/lib/pkgconfig/stb.pc"
}
header_versions=$(dpkg-query -W -f='${Package}=${Version} ' nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev)
key=$(echo "$header_versions $(declare -f stage_headers)" | sha1sum | cut -c1-12)
prefix="$cache/headers-$key"
if [ ! -f "$prefix/.built" ]; then
  rm -rf "$prefix"
  stage_headers "$prefix"
  touch "$prefix/.built"
fi
prefixes+=("$prefix")
for old in "$cache/headers-"*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done

echo "Browser libraries ready in $(( $(date +%s) - start )) s ($built built, $(( ${#libraries[@]} - built )) from the cache)"

# CMake arguments for the game: find the built libraries and only them, and the header-only
# libraries from their staged copy.
{
  echo "set(CMAKE_FIND_ROOT_PATH \"$(IFS=";"; echo "${prefixes[*]}")\" CACHE STRING \"\" FORCE)"
  echo "set(CMAKE_PREFIX_PATH \"/\" CACHE STRING \"\" FORCE)"
} >"$root/build/web-deps.cmake"
