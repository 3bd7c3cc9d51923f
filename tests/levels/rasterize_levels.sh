#!/usr/bin/env bash
# Renders every .tmx in a folder to PNG with Tiled's tmxrasterizer; fails on the first file Tiled cannot
# read or render. Exit 77 (skipped) when tmxrasterizer is missing or the folder holds no level.
# Usage: rasterize_levels.sh LEVEL_DIR OUT_DIR
set -uo pipefail
levels="$1"
out="$2"

if ! command -v tmxrasterizer >/dev/null 2>&1; then
    echo "tmxrasterizer is not installed (package tiled): skipped"
    exit 77
fi
shopt -s nullglob
files=("$levels"/*.tmx)
if [ ${#files[@]} -eq 0 ]; then
    echo "no level files in $levels: skipped"
    exit 77
fi

mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
status=0
for tmx in "${files[@]}"; do
    png="$out/$(basename "${tmx%.tmx}").png"
    rm -f "$png"
    if ! message=$(tmxrasterizer "$tmx" "$png" 2>&1) || [ ! -s "$png" ]; then
        echo "$tmx: tmxrasterizer could not render it: $(echo "$message" | tr '\n' ' ')"
        status=1
    else
        echo "$tmx: rendered to $png"
    fi
done
exit $status
