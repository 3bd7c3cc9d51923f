#!/usr/bin/env bash
# Sourced by scripts/web: builds the third-party libraries of the web build with Debian's emscripten from
# Debian's own source packages (emscripten's ports would download theirs, which cannot be had here).
#
# Everything lands in build/web-libs/: the unpacked sources in src/, one build folder per library, and the
# headers and static libraries in prefix/. A library whose stamp exists is not built again, so this costs
# its time once per build tree.
set -euo pipefail

WEB_LIBS="$ROOT/build/web-libs"
WEB_PREFIX="$WEB_LIBS/prefix"
# The source packages and the folder each unpacks to (Debian's bookworm versions).
WEB_SOURCES=(
    "libsdl2 libsdl2-2.26.5+dfsg"
    "libsdl2-image libsdl2-image-2.6.3+dfsg"
    "libsdl2-ttf libsdl2-ttf-2.20.1+dfsg"
    "freetype freetype-2.12.1+dfsg"
    "harfbuzz harfbuzz-6.0.0+dfsg"
    "box2d box2d-2.4.1"
    "pugixml pugixml-1.13"
    "sqlite3 sqlite3-3.40.1"
)
WEB_CFLAGS="-O2"

# apt-get source needs a deb-src entry for bookworm main; the machine's sources list only binaries.
add_debian_sources() {
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src ' /etc/apt/sources.list; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "Adding a deb-src entry for bookworm main (the web build compiles Debian's sources)" >&2
    "${sudo[@]}" tee /etc/apt/sources.list.d/seasons-run-sources.sources >/dev/null <<'EOF'
# Added by seasons-run's scripts/web: the web build compiles its libraries from Debian's sources.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

fetch_sources() {
    mkdir -p "$WEB_LIBS/src"
    local wanted=() entry
    for entry in "${WEB_SOURCES[@]}"; do
        set -- $entry
        [ -d "$WEB_LIBS/src/$2" ] || wanted+=("$1")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    add_debian_sources
    echo "Fetching Debian sources: ${wanted[*]}" >&2
    # apt's download user cannot write into a root-owned build tree; the warning about it says nothing new.
    (cd "$WEB_LIBS/src" && apt-get source -qq "${wanted[@]}" 2>&1 | grep -v 'unsandboxed' >&2 || true)
    for entry in "${WEB_SOURCES[@]}"; do
        set -- $entry
        if [ ! -d "$WEB_LIBS/src/$2" ]; then
            echo "scripts/web: apt-get source $1 did not unpack $2" >&2
            return 1
        fi
    done
}

# Runs one library's build with its output in a log, and stamps it when it succeeded.
build_one() {
    local name="$1"
    shift
    local stamp="$WEB_LIBS/$name.done"
    [ -f "$stamp" ] && return 0
    if "$@" >"$WEB_LIBS/$name.log" 2>&1; then
        touch "$stamp"
    else
        echo "scripts/web: building $name failed; the end of $WEB_LIBS/$name.log:" >&2
        tail -20 "$WEB_LIBS/$name.log" >&2
        return 1
    fi
}

# A library with a CMake build of its own, configured for emscripten and installed into the prefix.
cmake_lib() {
    local dir="$1"
    shift
    local build="$WEB_LIBS/build-$(basename "$dir")"
    emcmake cmake -S "$WEB_LIBS/src/$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$build" --parallel "$WEB_JOBS"
    cmake --install "$build"
}

# Compiles C or C++ files (paths under `src`) into one static library of the prefix, WEB_JOBS at a time.
compile_lib() {
    local lib="$1" src="$2"
    shift 2
    local objs="$WEB_LIBS/build-$lib"
    mkdir -p "$objs" "$WEB_PREFIX/lib" "$WEB_PREFIX/include/SDL2"
    local flags=() files=() arg
    for arg in "$@"; do
        case "$arg" in -*) flags+=("$arg") ;; *) files+=("$arg") ;; esac
    done
    printf '%s\n' "${files[@]}" | (cd "$src" && xargs -P "$WEB_JOBS" -I{} sh -c '
        object="$0/$(echo "{}" | tr / _).o"
        case "{}" in *.c) compiler=emcc ;; *) compiler=em++ ;; esac
        exec "$compiler" "$@" -c "{}" -o "$object"' "$objs" $WEB_CFLAGS -I"$WEB_PREFIX/include" \
        -I"$WEB_PREFIX/include/SDL2" "${flags[@]}")
    rm -f "$WEB_PREFIX/lib/lib$lib.a"
    emar rcs "$WEB_PREFIX/lib/lib$lib.a" "$objs"/*.o
}

# The source files of `src` matching the globs, relative to it.
files_in() {
    local src="$1"
    shift
    (cd "$src" && for glob in "$@"; do ls $glob 2>/dev/null; done)
}

build_sdl2() {
    # SDL's CMake spends minutes probing emscripten one check at a time; the header it ships for
    # emscripten (SDL_config_emscripten.h, picked by SDL_config.h) says the same, so its sources are
    # compiled directly: every subsystem's common files and the emscripten, dummy and generic drivers.
    local src="$WEB_LIBS/src/libsdl2-2.26.5+dfsg"
    local files
    mapfile -t files < <(files_in "$src/src" '*.c' '*/*.c' 'audio/emscripten/*.c' 'audio/disk/*.c' \
        'audio/dummy/*.c' 'video/emscripten/*.c' 'video/dummy/*.c' 'video/yuv2rgb/*.c' \
        'render/opengles2/*.c' 'render/software/*.c' 'joystick/emscripten/*.c' 'joystick/virtual/*.c' \
        'haptic/dummy/*.c' 'power/emscripten/*.c' 'filesystem/emscripten/*.c' 'timer/unix/*.c' \
        'thread/generic/*.c' 'loadso/dlopen/*.c' 'locale/emscripten/*.c' 'misc/emscripten/*.c' \
        'sensor/dummy/*.c' 'main/dummy/*.c')
    compile_lib SDL2 "$src/src" -I"$src/include" -w "${files[@]}"
    cp "$src"/include/*.h "$WEB_PREFIX/include/SDL2/"
}

build_sdl2_image() {
    local src="$WEB_LIBS/src/libsdl2-image-2.6.3+dfsg"
    # PNG only, through the stb_image it carries; saving through the miniz it carries.
    local files=()
    local f
    for f in "$src"/IMG*.c; do
        case "$(basename "$f")" in IMG_WIC.c) ;; *) files+=("$(basename "$f")") ;; esac
    done
    compile_lib SDL2_image "$src" -DLOAD_PNG -DUSE_STBIMAGE -w "${files[@]}"
    cp "$src/SDL_image.h" "$WEB_PREFIX/include/SDL2/"
}

build_freetype() {
    cmake_lib freetype-2.12.1+dfsg -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
        -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
}

build_harfbuzz() {
    # With its FreeType helpers, which SDL_ttf uses.
    # Its parts one by one, side by side: the one-file build of them takes a core for over a minute.
    local src="$WEB_LIBS/src/harfbuzz-6.0.0+dfsg/src"
    local files
    mapfile -t files < <(sed -n 's/^#include "\(.*\.cc\)"$/\1/p' "$src/harfbuzz.cc")
    compile_lib harfbuzz "$src" -DHAVE_FREETYPE=1 -I"$WEB_PREFIX/include/freetype2" -fno-exceptions \
        -fno-rtti "${files[@]}"
    mkdir -p "$WEB_PREFIX/include/harfbuzz"
    cp "$src"/hb.h "$src"/hb-*.h "$WEB_PREFIX/include/harfbuzz/"
}

build_sdl2_ttf() {
    # Its own CMake does not find the FreeType and HarfBuzz above; its one source file needs only them.
    local src="$WEB_LIBS/src/libsdl2-ttf-2.20.1+dfsg"
    compile_lib SDL2_ttf "$src" -DTTF_USE_HARFBUZZ=1 -I"$WEB_PREFIX/include/freetype2" \
        -I"$WEB_PREFIX/include/harfbuzz" SDL_ttf.c
    cp "$src/SDL_ttf.h" "$WEB_PREFIX/include/SDL2/"
}

build_box2d() {
    local src="$WEB_LIBS/src/box2d-2.4.1"
    local files
    mapfile -t files < <(files_in "$src/src" '*/*.cpp')
    compile_lib box2d "$src/src" -I"$src/include" -I"$src/src" "${files[@]}"
    cp -r "$src/include/box2d" "$WEB_PREFIX/include/"
}

build_pugixml() {
    local src="$WEB_LIBS/src/pugixml-1.13/src"
    compile_lib pugixml "$src" pugixml.cpp
    cp "$src"/pugixml.hpp "$src"/pugiconfig.hpp "$WEB_PREFIX/include/"
}

build_sqlite3() {
    # The amalgamation is made from the full sources (with tclsh), then compiled single-threaded: the page
    # has one thread, and nothing loads extensions.
    local src="$WEB_LIBS/src/sqlite3-3.40.1"
    local made="$WEB_LIBS/build-sqlite3-amalgamation"
    mkdir -p "$made"
    if [ ! -f "$made/sqlite3.c" ]; then
        (cd "$made" && "$src/configure" --disable-tcl >/dev/null && make -j"$WEB_JOBS" sqlite3.c >/dev/null)
    fi
    compile_lib sqlite3 "$made" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
        sqlite3.c
    cp "$made/sqlite3.h" "$WEB_PREFIX/include/"
}

# Fetches what is missing and builds every library not built yet: the independent ones side by side.
build_web_libs() {
    fetch_sources
    mkdir -p "$WEB_PREFIX"
    WEB_JOBS="${WEB_JOBS:-$(nproc)}"
    local pids=() failed=0 pid
    build_one sdl2 build_sdl2 &
    pids+=($!)
    build_one box2d build_box2d &
    pids+=($!)
    build_one pugixml build_pugixml &
    pids+=($!)
    build_one sqlite3 build_sqlite3 &
    pids+=($!)
    (build_one freetype build_freetype && build_one harfbuzz build_harfbuzz) &
    pids+=($!)
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    [ $failed -eq 0 ] || return 1
    # These two need SDL's headers, and SDL_ttf FreeType's and HarfBuzz's.
    build_one sdl2_image build_sdl2_image &
    pids=($!)
    build_one sdl2_ttf build_sdl2_ttf &
    pids+=($!)
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    return $failed
}
