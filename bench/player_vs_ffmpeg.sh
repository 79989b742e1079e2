#!/usr/bin/env bash
# CPU time a frame: the player decoding and showing the 640 by 480, 15
# frames a second benchmark animation, against ffmpeg decoding the same
# frames as GIF (ffmpeg -i x.gif -f null -), measured in one run.
# Installs ffmpeg from Debian's archive when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v ffmpeg >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq ffmpeg
fi
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bin/player_cpu write "$work"
frames=60
loops=20
ours=$(build/bin/player_cpu play "$work/bench.oa" "$loops")
# ffmpeg's user and system time over the same number of frames, in one
# process so that its start-up counts once; an empty run's is taken off.
TIMEFORMAT='%U %S'
t=$( { time ffmpeg -v quiet -threads 1 -stream_loop $((loops - 1)) -i "$work/bench.gif" -f null - ; } 2>&1 )
t0=$( { time ffmpeg -v quiet -threads 1 -i "$work/bench.gif" -frames:v 1 -f null - ; } 2>&1 )
t="$(echo "$t" | awk -v z="$t0" 'BEGIN { split(z, a, " ") } { print $1 - a[1], $2 - a[2] }')"
theirs=$(echo "$t" | awk -v n=$((frames * loops)) '{printf "%.1f", ($1 + $2) / n * 1e6}')
echo "player (decode and show): $ours us a frame"
echo "ffmpeg (decode GIF):      $theirs us a frame"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio: %.2f of ffmpeg (goal: at most 0.50)\n", a / b }'
