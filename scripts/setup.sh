#!/usr/bin/env bash
# Shared set-up for scripts/play, scripts/test and scripts/web: installs the Debian packages the build needs (only the
# missing ones, through sudo when not root) and configures + builds a CMake preset.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core libfontconfig-dev
    libcairo2-dev libbox2d-dev libopenal-dev libpugixml-dev libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
)
# Used by tests only: an outside check of level files, sound checks, a virtual display, the validators of
# the installed desktop entry and metainfo.
TEST_PACKAGES=(tiled sox xvfb xauth desktop-file-utils appstream)
# The web build (scripts/web): Debian's emscripten, and what unpacks and prepares the libraries' sources.
WEB_PACKAGES=(emscripten dpkg-dev tcl)
# The browser test of the web build.
WEB_TEST_PACKAGES=(chromium-headless-shell)

install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "Installing missing packages: ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_preset() {
    local preset="$1"
    local dir="$ROOT/build/$preset"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake --preset "$preset" -S "$ROOT" >/dev/null
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
