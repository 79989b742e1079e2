#!/usr/bin/env bash
# The saver against mpv, full screen on a virtual display: each plays the
# benchmark animation (640 by 480, 15 frames a second; the saver from its
# .oa file, mpv from the SMC film ffmpeg makes of the same frames' GIF),
# and screen_watch measures from outside the time from the start to the
# first frame on the screen (the saver's first tick included), the CPU a
# second and a frame shown, and the peak resident memory. Rounds take the
# programs in turn on one display; the medians are printed, with the
# ratios to mpv's. Each saver binary named is measured (default:
# build/bin/orvanta), so that two builds are compared in one run.
#   bench/saver_vs_mpv.sh [-r rounds] [-s seconds] [-g WIDTHxHEIGHT] [binary...]
# Installs mpv and ffmpeg from Debian's archive when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=5 seconds=5 geometry=1920x1080
while getopts r:s:g: o; do
  case $o in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    g) geometry=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- build/bin/orvanta
for tool in mpv ffmpeg; do
  if ! command -v $tool >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $tool
  fi
done
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bin/player_cpu write "$work"
ffmpeg -nostdin -v error -i "$work/plasma.gif" -c:v smc -pix_fmt pal8 "$work/bench.mov"
# The demonstration machine with the benchmark animation alone on its CD:
# for each binary, its own build's, whose system folder holds that build's
# player (this tree's when the binary is not in a build).
mkdir "$work/cd"
cp "$work/plasma.oa" "$work/cd/BENCH.OA"
n=0
for bin in "$@"; do
  demo=$(dirname "$bin")/../demo/prefix
  [ -d "$demo" ] || demo=build/demo/prefix
  cp -r "$demo" "$work/prefix$n"
  sed -i "0,/^E=/s|^E=.*\r\$|E=$work/cd\r|" "$work/prefix$n/machine.ini"
  n=$((n + 1))
done

cat >"$work/rounds.sh" <<'INNER'
work=$1 rounds=$2 seconds=$3
shift 3
for ((r = 0; r < rounds; r++)); do
  n=0
  for bin in "$@"; do
    echo "$bin $(ORVANTA_PREFIX=$work/prefix$n build/bin/screen_watch "$seconds" -- "$bin" /s)"
    n=$((n + 1))
  done
  echo "mpv $(build/bin/screen_watch "$seconds" -- mpv --vo=x11 --fs --no-audio --hwdec=no --loop-file=inf \
    --no-config --really-quiet --no-osc --no-input-default-bindings "$work/bench.mov")"
done
INNER
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# A display of its own, on the number the server finds free.
Xvfb -displayfd 3 -screen 0 "${geometry}x24" -dpi 96 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ -s "$work/display" ] || { echo "saver_vs_mpv: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(cat "$work/display") bash "$work/rounds.sh" "$work" "$rounds" "$seconds" "$@" >"$work/figures"
[ -z "${KEEP_FIGURES:-}" ] || cp "$work/figures" "$KEEP_FIGURES"
# The median of column $2 of program $1's complete rounds.
median() {
  awk -v b="$1" -v c="$2" '$1 == b && NF == 5 {print $c}' "$work/figures" | sort -g |
    awk '{v[NR] = $1} END {if (!NR) print "nan"; else print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
echo "$geometry, medians of $rounds rounds of $seconds s ($(awk 'NF != 5' "$work/figures" | wc -l) incomplete)"
m_first=$(median mpv 2) m_cpu=$(median mpv 3) m_fps=$(median mpv 4)
for prog in mpv "$@"; do
  first=$(median "$prog" 2) cpu=$(median "$prog" 3) fps=$(median "$prog" 4) peak=$(median "$prog" 5)
  awk -v p="$prog" -v f="$first" -v c="$cpu" -v s="$fps" -v k="$peak" -v mf="$m_first" -v mc="$m_cpu" -v ms="$m_fps" \
    'BEGIN {
      printf "%s:\n  first frame on screen: %.0f ms (%.2f of mpv'"'"'s; goal: at most 0.50)\n", p, f, f / mf
      printf "  CPU: %.2f ms a second (%.3f of mpv'"'"'s; goal: at most 0.10)\n", c, c / mc
      printf "  frames shown: %.1f a second; CPU a frame shown: %.3f ms (%.3f of mpv'"'"'s)\n", s, s ? c / s : 0,
        (s && ms && mc) ? (c / s) / (mc / ms) : 0
      printf "  peak resident memory: %.1f MB\n", k / 1024
    }'
done
