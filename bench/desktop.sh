#!/usr/bin/env bash
# The desktop figures, on a 1920x1080 virtual display (xvfb-run picks a
# free one): frames presented a second and CPU per presented frame, time
# to the first frame and key latency (desktop_frames), and the peak
# resident memory and the CPU a second of the saver playing the
# demonstration machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" build/bin/desktop_frames
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r build/demo/prefix "$work/prefix"
cat >"$work/memory.sh" <<'INNER'
ORVANTA_PREFIX=$1 build/bin/orvanta /s &
pid=$!
sleep 1
ticks0=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep 3
ticks1=$(awk '{print $14 + $15}' /proc/$pid/stat)
peak=$(awk '/VmHWM/{print $2}' /proc/$pid/status)
hz=$(getconf CLK_TCK)
echo "saver playing the samples on the desktop: $(( (ticks1 - ticks0) * 1000 / hz / 3 )) ms of CPU a second"
kill $pid
wait $pid || true
echo "saver playing the samples on the desktop: peak resident set $((peak / 1024)) MB ($peak kB)"
INNER
xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" bash "$work/memory.sh" "$work/prefix"
