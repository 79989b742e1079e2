#!/usr/bin/env bash
# CPU time a frame: the player decoding a 640 by 480, 15 frames a second
# animation and turning it into the screen's 32-bit pixels, against ffmpeg
# decoding the same frames and turning them into 32-bit pixels, from its
# own 8-bit palette codec (SMC) and from the GIF they were made from, one
# thread each, side by side in one run: the median of several rounds of
# each. Two animations: the plasma, whose every frame changes most of its
# rows, and the sprite, a ball bouncing over a still background.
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
rounds=${ROUNDS:-5}
TIMEFORMAT='%U %S'
# ffmpeg_run FILE [INPUT OPTIONS] -- [OUTPUT OPTIONS]
ffmpeg_run() {
  local file=$1 input=()
  shift
  while [ "$1" != "--" ]; do input+=("$1"); shift; done
  shift
  { time ffmpeg -nostdin -v quiet -threads 1 -filter_threads 1 "${input[@]}" -i "$file" "$@" \
      -pix_fmt bgr0 -f null - ; } 2>&1
}
# ffmpeg's user and system time a frame over the same number of frames as
# the player's, less a run of one frame right beside it, so that its
# start-up counts once.
ffmpeg_frame() {
  local t t0
  t=$(ffmpeg_run "$1" -stream_loop $((loops - 1)) --)
  t0=$(ffmpeg_run "$1" -- -frames:v 1)
  echo "$t $t0" | awk -v n=$((frames * loops - 1)) '{printf "%.1f", ($1 + $2 - $3 - $4) / n * 1e6}'
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
for name in plasma sprite; do
  ffmpeg -nostdin -v error -i "$work/$name.gif" -c:v smc -pix_fmt pal8 "$work/$name.mov"
  ours=()
  smc=()
  gif=()
  for _ in $(seq "$rounds"); do
    ours+=("$(build/bin/player_cpu play "$work/$name.oa" "$loops")")
    smc+=("$(ffmpeg_frame "$work/$name.mov")")
    gif+=("$(ffmpeg_frame "$work/$name.gif")")
  done
  ours=$(median "${ours[@]}")
  smc=$(median "${smc[@]}")
  gif=$(median "${gif[@]}")
  echo "$name:"
  echo "  player (decode and convert to 32-bit): $ours us a frame (median of $rounds)"
  echo "  ffmpeg (SMC, decode and convert):      $smc us a frame (median of $rounds)"
  echo "  ffmpeg (GIF, decode and convert):      $gif us a frame (median of $rounds)"
  awk -v a="$ours" -v b="$smc" -v c="$gif" \
    'BEGIN { printf "  ratio: %.2f of ffmpeg SMC (goal: at most 0.50), %.2f of ffmpeg GIF\n", a / b, a / c }'
done
