#!/usr/bin/env bash
# install_test.sh BUILD_DIR RUN_INPUT DESKTOP_FILE_VALIDATE APPSTREAMCLI
# Installs BUILD_DIR under a scratch DESTDIR outside the source and build trees, checks that every
# installed piece is where a desktop looks for it, validates the desktop entry and the metainfo, and plays
# level 1-1 to its end with the installed program, from another folder.
set -euo pipefail
build="$1" run_input="$2" desktop_file_validate="$3" appstreamcli="$4"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/seasons-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr/local >"$scratch/install.log" ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
prefix="$scratch/root/usr/local"
app_id=org.seasonsrun.SeasonsRun

for file in bin/seasons-run share/seasons-run/content/language.xml share/seasons-run/content/levels/Level11.tmx \
    share/seasons-run/content/art/runner.png share/seasons-run/content/audio/music_spring.wav \
    share/seasons-run/content/audio/coin.wav share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/man/man6/seasons-run.6; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -s "$icon" ] || fail "no ${size}px icon"
    # The PNG header's width and height (big-endian at bytes 16 and 20) match the folder's size.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

"$desktop_file_validate" "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
"$appstreamcli" validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
if command -v man >/dev/null; then
    man -l "$prefix/share/man/man6/seasons-run.6" >/dev/null 2>&1 || fail "the man page does not format"
fi

# Run from an unrelated folder: nothing may be found through the current directory or the build tree.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$prefix/bin/seasons-run" --version | grep -q '^seasons-run [0-9]' || fail "--version"
"$prefix/bin/seasons-run" --headless --scene Level11 --fixed-dt 0.0166667 --quit-after 56 --input "$run_input" \
    --report "$scratch/report.json" --data-dir "$scratch/data" 2>"$scratch/stderr" ||
    fail "the installed program failed: $(cat "$scratch/stderr")"
report="$(cat "$scratch/report.json")"
# Past the end of the level (x = 229), alive.
player_x="$(sed -n 's/.*"player":{"x":\([-0-9.]*\).*/\1/p' <<<"$report")"
awk -v x="$player_x" 'BEGIN { exit !(x > 229) }' || fail "the runner did not reach the end of level 1-1: $report"
grep -q '"state":"Dead"' <<<"$report" && fail "the runner died in level 1-1: $report"
# Every picture, level and sound was found: the run logged no error.
if grep -qi 'error' "$scratch/stderr"; then
    fail "the installed program reported errors: $(cat "$scratch/stderr")"
fi
echo "installed, validated, level 1-1 played to its end from $prefix"
