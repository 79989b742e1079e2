#!/usr/bin/env bash
# CPU time a second of playback: the saver playing the sample animations
# (with sound) on a copy of the demonstration machine, headless, for a
# minute of its clock. Goal: under 20 ms a second (2% of one core).
# The headless back-end's clock is virtual and it shows nothing, so this is
# the program's and the layer's own cost, several times below what the
# same playback costs on a desktop; bench/saver_vs_mpv.sh measures that.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r build/demo/prefix "$work/prefix"
seconds=${1:-60}
printf 'wait %d\nkey Space\n' $((seconds * 1000)) > "$work/script"
TIMEFORMAT='%U %S'
t=$( { time (ORVANTA_BACKEND=headless ORVANTA_SCRIPT="$work/script" ORVANTA_PREFIX="$work/prefix" \
  build/bin/orvanta /s) ; } 2>&1 )
echo "$t" | awk -v s="$seconds" '{printf "saver playing the samples, headless: %.1f ms of CPU a second of its virtual clock (user %.2f s, system %.2f s over %d s)\n", ($1 + $2) / s * 1000, $1, $2, s}'
