#!/usr/bin/env bash
# Builds the level-parser fuzz target with Debian's clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it. Not part of ctest.
# Usage: tests/fuzz/run.sh [SECONDS]   (default 240)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECONDS_TO_RUN="${1:-240}"
OUT="$ROOT/build/fuzz"
mkdir -p "$OUT/corpus"

# The parser and what it links against: the engine core, physics and tile maps.
SOURCES=(
    "$ROOT"/tests/fuzz/tiled_parse_fuzz.cpp
    "$ROOT"/src/engine/core/*.cpp
    "$ROOT"/src/engine/prefs/*.cpp
    "$ROOT"/src/engine/physics/*.cpp
    "$ROOT"/src/engine/tilemap/*.cpp
)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/src" -I"$ROOT/tests" "${SOURCES[@]}" -o "$OUT/tiled_parse_fuzz" \
    -lbox2d -lpugixml -lsqlite3 $(pkg-config --libs sdl2) -pthread

# Seeds: the fixture levels, and the good one with its tileset appended after a NUL byte.
SEEDS="$OUT/seeds"
mkdir -p "$SEEDS"
cp "$ROOT"/tests/fixtures/levels/*.tmx "$ROOT"/tests/fixtures/levels/broken/*.tmx "$SEEDS"/
{ sed 's|source="shapes.tsx"|source="fuzz.tsx"|' "$ROOT/tests/fixtures/levels/every_kind.tmx"; printf '\0';
  cat "$ROOT/tests/fixtures/levels/shapes.tsx"; } > "$SEEDS/with_tileset"

cd "$OUT"
./tiled_parse_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$ROOT/tests/fuzz/tiled.dict" -print_final_stats=1 corpus "$SEEDS"
