#!/usr/bin/env bash
# Listen-checks for the synthesized game sounds: check_sounds.sh OUTDIR
#
# Every file: present, 16-bit mono 44100 Hz, not silent, not clipped.
# Effects: short, no DC, start and end on silence.
# Music loops: 16-32 s, peak below -1 dBFS, and the end meets the start: the step from the last
# sample to the first is no bigger than an ordinary step of the tune, and the level just before
# the end matches the level just after the start.
#
# Prints one line per failing file and exits 1; exits 77 (skipped) when sox is missing.

set -u

if [ $# -ne 1 ]; then
    echo "usage: check_sounds.sh OUTDIR" >&2
    exit 2
fi
dir=$1
if ! command -v sox >/dev/null 2>&1; then
    echo "sox not found: sound checks skipped"
    exit 77
fi

effects="button_click pop_up coin swoosh enemy_hit player_dead jump foot_step_left foot_step_right
         brick_hit grounded special_jump star three_stars level_end coin_arrow"
long_effects="three_stars level_end"
music="music_menu music_tutorial music_spring music_summer music_autumn music_winter"

min_rms=0.01          # quieter than -40 dBFS RMS counts as silent
max_peak=0.99         # full scale counts as clipped
max_music_peak=0.891  # -1 dBFS
max_effect_len=0.6
max_long_effect_len=2.0
max_edge=0.01         # first/last sample of an effect
max_dc=0.005
seam_steps=4          # the seam may be this many RMS sample-to-sample steps
max_level_ratio=3     # RMS of the last 50 ms against the first 50 ms, either way

# stat FILE [EFFECT...] -> "Key: value" lines of sox's stat
stat_of() {
    local file=$1
    shift
    sox "$file" -n "$@" stat 2>&1
}

# field NAME < stat-output
field() { awk -F: -v k="$1" '$1 ~ "^" k { gsub(/ /, "", $2); print $2; exit }'; }

# sample FILE POSITION -> the value of one sample (POSITION as sox's trim takes it)
sample() { sox "$1" -t dat - trim "$2" 1s 2>/dev/null | awk '!/^;/ { print $2; exit }'; }

# check EXPR: awk's verdict on a numeric condition
check() { awk "BEGIN { exit !($1) }"; }

failed=0
total=0

check_file() {
    local name=$1 kind=$2
    local file="$dir/$name.wav"
    local problems=()
    total=$((total + 1))

    if [ ! -f "$file" ]; then
        echo "$name.wav: missing"
        failed=$((failed + 1))
        return
    fi
    local rate channels bits
    rate=$(sox --i -r "$file" 2>/dev/null)
    channels=$(sox --i -c "$file" 2>/dev/null)
    bits=$(sox --i -b "$file" 2>/dev/null)
    if [ "$rate" != 44100 ] || [ "$channels" != 1 ] || [ "$bits" != 16 ]; then
        echo "$name.wav: format is ${rate:-?} Hz, ${channels:-?} channel(s), ${bits:-?} bit; want 44100 Hz mono 16 bit"
        failed=$((failed + 1))
        return
    fi

    local st len maxa mina rms mean peak
    st=$(stat_of "$file")
    len=$(field "Length \\(seconds\\)" <<<"$st")
    maxa=$(field "Maximum amplitude" <<<"$st")
    mina=$(field "Minimum amplitude" <<<"$st")
    rms=$(field "RMS +amplitude" <<<"$st")
    mean=$(field "Mean +amplitude" <<<"$st")
    peak=$(awk -v a="$maxa" -v b="$mina" 'BEGIN { a = a < 0 ? -a : a; b = b < 0 ? -b : b; print (a > b ? a : b) }')

    check "$rms > $min_rms" || problems+=("silent (RMS $rms)")
    check "$peak < $max_peak" || problems+=("clipped (peak $peak)")

    if [ "$kind" = effect ]; then
        local limit=$max_effect_len
        case " $long_effects " in *" $name "*) limit=$max_long_effect_len ;; esac
        check "$len <= $limit" || problems+=("too long (${len} s, at most $limit s)")
        check "$mean < $max_dc && $mean > -$max_dc" || problems+=("DC offset (mean $mean)")
        local first last
        first=$(sample "$file" 0)
        last=$(sample "$file" -1s)
        check "$first < $max_edge && $first > -$max_edge" || problems+=("does not start on silence (first sample $first)")
        check "$last < $max_edge && $last > -$max_edge" || problems+=("does not end on silence (last sample $last)")
    else
        check "$len >= 16 && $len <= 32" || problems+=("loop is ${len} s, want 16-32 s")
        check "$peak < $max_music_peak" || problems+=("peak $peak above -1 dBFS")
        local delta first last head tail
        delta=$(field "RMS +delta" <<<"$st")
        first=$(sample "$file" 0)
        last=$(sample "$file" -1s)
        check "($first - $last) <= $seam_steps * $delta && ($last - $first) <= $seam_steps * $delta" ||
            problems+=("click at the loop point (last $last, first $first, typical step $delta)")
        head=$(stat_of "$file" trim 0 0.05 | field "RMS +amplitude")
        tail=$(stat_of "$file" trim -0.05 | field "RMS +amplitude")
        check "$head * $max_level_ratio >= $tail && $tail * $max_level_ratio >= $head" ||
            problems+=("level jumps at the loop point (last 50 ms RMS $tail, first 50 ms RMS $head)")
    fi

    if [ ${#problems[@]} -gt 0 ]; then
        local IFS=';'
        echo "$name.wav: ${problems[*]}" | sed 's/;/; /g'
        failed=$((failed + 1))
    fi
}

for name in $effects; do check_file "$name" effect; done
for name in $music; do check_file "$name" music; done

if [ "$failed" -gt 0 ]; then
    echo "sounds: $failed of $total files failed"
    exit 1
fi
echo "sounds: all $total files pass"
