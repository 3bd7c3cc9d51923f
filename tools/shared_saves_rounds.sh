#!/usr/bin/env bash
# Two runs of the game on one data folder, round after round, and what each round lost. Level 1-1 is
# finished by both or by one of them; afterwards the saves must hold the three stars, the unlock of 1-2
# and the first milestone.
#
#   two-headless     a 3-star and a 2-star finish of 1-1, both headless, started within 40 ms of each other
#   window-headless  a 2-star finish in a window (under Xvfb, in real time) and a 3-star headless finish
#                    started 2 to 40 s into it
#   fresh-folder     on a fresh folder, a headless 3-star finish and a window started 0 to 30 ms after it:
#                    each reads no saves and starts them afresh, and the window's first frame often
#                    comes after the headless finish
#
# usage: tools/shared_saves_rounds.sh [--rounds N] [--jobs J] [--program PATH] [--content DIR] [SET-UP ...]
# Prints one line a round, then a table. Needs Xvfb for the set-ups with a window.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PROGRAM="$ROOT/build/release/seasons-run"
CONTENT="$ROOT/content"
FEWER_COINS="$ROOT/tests/fixtures/level11_fewer_coins.input"
ROUNDS=100
JOBS=6
SETUPS=()
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) ROUNDS=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --program) PROGRAM=$2; shift 2 ;;
    --content) CONTENT=$2; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0"; exit 0 ;;
    *) SETUPS+=("$1"); shift ;;
    esac
done
[ ${#SETUPS[@]} -gt 0 ] || SETUPS=(two-headless window-headless fresh-folder)

WORK=$(mktemp -d)
XVFB_PIDS=()
cleanup() {
    for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

game() { env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$PROGRAM" --content-dir "$CONTENT" "$@" >/dev/null 2>&1 || true; }
prefs() { "$PROGRAM" prefs "$@" 2>/dev/null; }
# A random number from 0 to $1 - 1, and seconds to sleep from milliseconds.
random() { echo $((RANDOM % $1)); }
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

three_stars() { game --headless --scene Level11 --autoplay --quit-after 60 --data-dir "$1"; }
two_stars() {
    local data=$1; shift
    game "$@" --scene Level11 --fixed-dt 0.0166667 --input "$FEWER_COINS" --quit-after 56 --mute --data-dir "$data"
}

# What a round's saves lost, or "ok".
verdict() {
    local data=$1 lost=""
    [ "$(prefs get level_11_stars --data-dir "$data")" = 3 ] || lost+=" stars=$(prefs get level_11_stars --data-dir "$data")"
    [ "$(prefs get level_12_unlocked --data-dir "$data")" = 1 ] || lost+=" unlock"
    [ "$(prefs get LevelOneFinished --data-dir "$data")" = 1 ] || lost+=" milestone"
    [ "$(prefs get version --data-dir "$data")" = 2 ] || lost+=" version"
    echo "${lost:- ok}"
}

tutorial_done() {
    for kv in "version 2" "ads 1" "sound 1" "level_11_unlocked 1"; do
        # shellcheck disable=SC2086
        prefs set $kv --data-dir "$1" >/dev/null
    done
}

round() { # setup round display
    local setup=$1 n=$2 display=$3 data="$WORK/$1-$2/data"
    mkdir -p "$(dirname "$data")"
    case "$setup" in
    two-headless)
        tutorial_done "$data"
        local offset=$(($(random 81) - 40))
        if [ $offset -ge 0 ]; then
            three_stars "$data" & sleep "$(ms $offset)"; two_stars "$data" --headless & wait
        else
            two_stars "$data" --headless & sleep "$(ms $((-offset)))"; three_stars "$data" & wait
        fi ;;
    window-headless)
        tutorial_done "$data"
        DISPLAY=$display two_stars "$data" &
        sleep "$(ms $((2000 + $(random 38000))))"
        three_stars "$data"
        wait ;;
    fresh-folder)
        three_stars "$data" &
        sleep "$(ms "$(random 30)")"
        DISPLAY=$display game --quit-after 1 --mute --data-dir "$data"
        wait ;;
    *) echo "unknown set-up $setup" >&2; exit 2 ;;
    esac
    echo "$setup $n$(verdict "$data")"
}

# One display a job, for the set-ups with a window.
for ((j = 0; j < JOBS; j++)); do
    Xvfb ":$((90 + j))" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PIDS+=($!)
done
sleep 1

for setup in "${SETUPS[@]}"; do
    for ((j = 0; j < JOBS; j++)); do
        (for ((n = j + 1; n <= ROUNDS; n += JOBS)); do round "$setup" "$n" ":$((90 + j))"; done) &
    done
    wait
done | tee "$WORK/rounds.txt"

echo
echo "| set-up | rounds | lost something | stars lowered | unlock of 1-2 lost | milestone lost |"
echo "|---|---|---|---|---|---|"
for setup in "${SETUPS[@]}"; do
    awk -v s="$setup" '$1 == s {
            n++; bad += ($3 != "ok"); for (i = 3; i <= NF; i++) { st += ($i ~ /^stars/); un += ($i == "unlock"); mi += ($i == "milestone") }
        } END { printf "| %s | %d | %d | %d | %d | %d |\n", s, n, bad, st, un, mi }' "$WORK/rounds.txt"
done
