#!/usr/bin/env bash
# The saver on Wayland against mpv, and against both on X11: CPU time a
# second of the saver playing the 640 by 480, 15 frames a second benchmark
# animation on a 1920x1080 screen, and of mpv playing the same frames (8-bit
# palette, SMC) unscaled in the middle of the same screen; on sway headless
# (the Wayland back-end; mpv --vo=wlshm) and on Xvfb (the desktop back-end;
# mpv --vo=x11), in turns over several rounds. Prints the medians and each
# display's ratio of the saver to mpv: the goal is a Wayland ratio no
# higher than the X11 one; and each one's peak resident memory. Then the time from the saver's start on Wayland
# to the compositor showing its first frame (goal: under 150 ms).
#   bench/wayland_playback_cpu.sh [-r rounds] [-s seconds]
# As root: sway runs in the Wayland tests' Debian root, made here if it is
# missing (tests/wayland/make_root.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=5 seconds=5
while getopts r:s: o; do
  case $o in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
command -v mpv >/dev/null || { echo "mpv is not installed (apt-get install mpv)" >&2; exit 2; }
scripts/build >/dev/null
bash tests/wayland/make_root.sh "$PWD/build/debian-roots" >/dev/null
root=$PWD/build/debian-roots/trixie-wayland
work=$(mktemp -d)
sway_pid=
cleanup() {
  # unshare dies at once, and sway (--kill-child) with it.
  [ -z "$sway_pid" ] || kill -KILL "$sway_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The animation, for the saver on a CD of its own and for mpv.
build/bin/player_cpu write "$work"
ffmpeg -nostdin -v error -i "$work/plasma.gif" -c:v smc -pix_fmt pal8 "$work/bench.mov"
mkdir -p "$work/cd"
cp "$work/plasma.oa" "$work/cd/BENCH.OA"
cp -r build/demo/prefix "$work/prefix"
sed -i "s|^E=.*/cd\$|E=$work/cd|" "$work/prefix/machine.ini"
export SDL_AUDIODRIVER=dummy ORVANTA_PREFIX=$work/prefix ORVANTA_SCRIPT=
mpv=(mpv --no-config --really-quiet --no-audio --fs --video-unscaled=yes --loop-file=inf --hwdec=no)

# sway, as the tests run it (tests/wayland/support/wayland_session.cpp).
runtime=$work/runtime
mkdir -m 700 "$runtime"
printf 'output * mode 1920x1080\noutput * bg #3a6ea5 solid_color\nxwayland disable\n' >"$runtime/sway.conf"
enter='set -e
root=$1 runtime=$2 out=$3
shift 3
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mkdir -p "$root$runtime"
mount --bind "$runtime" "$root$runtime"
exec chroot "$root" "$@" >"$out" 2>&1'
unshare --mount --pid --fork --kill-child sh -c "$enter" sh "$root" "$runtime" "$work/sway.log" env -i \
  PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
  WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/sway.conf" &
sway_pid=$!
for _ in $(seq 300); do
  socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -1) || true
  [ -n "$socket" ] && break
  sleep 0.05
done
[ -n "$socket" ] || { echo "sway did not come up: $(cat "$work/sway.log")" >&2; exit 1; }

# cpu NAME COMMAND...: CPU time (user and system) a second, in µs, of the
# command after its first second, and its peak resident memory in KiB.
hz=$(getconf CLK_TCK)
cpu() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$! t0 t1
  sleep 1
  t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
  local peak
  peak=$(awk '/^VmHWM:/ {print $2}' /proc/$pid/status)
  kill $pid
  wait $pid 2>/dev/null || true
  echo "$name $(((t1 - t0) * 1000000 / hz / seconds)) $peak"
}
wayland=(env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime")
for ((r = 0; r < rounds; r++)); do
  cpu wayland-saver "${wayland[@]}" ORVANTA_BACKEND=wayland build/bin/orvanta /s
  cpu wayland-mpv "${wayland[@]}" "${mpv[@]}" --vo=wlshm "$work/bench.mov"
done >"$work/figures"
declare -f cpu >"$work/x11.sh"
cat >>"$work/x11.sh" <<INNER
hz=$hz seconds=$seconds
for ((r = 0; r < $rounds; r++)); do
  cpu x11-saver env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ORVANTA_BACKEND=sdl build/bin/orvanta /s
  cpu x11-mpv env -u WAYLAND_DISPLAY ${mpv[*]} --vo=x11 "$work/bench.mov"
done
INNER
xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" bash "$work/x11.sh" >>"$work/figures"

# median NAME [COLUMN]: of the CPU figures, or of the column named.
median() {
  awk -v n="$1" -v c="${2:-2}" '$1 == n {print $c}' "$work/figures" | sort -n |
    awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
for side in wayland x11; do
  saver=$(median $side-saver) player=$(median $side-mpv)
  saver_peak=$(median $side-saver 3) player_peak=$(median $side-mpv 3)
  awk -v side=$side -v s="$saver" -v m="$player" -v n="$rounds" -v t="$seconds" \
    -v sp="$saver_peak" -v mp="$player_peak" 'BEGIN {
    printf "%s: the saver %.1f ms of CPU a second, mpv %.1f ms: %.2f times mpv (medians of %d rounds of %d s)\n",
      side, s / 1000, m / 1000, (m > 0 ? s / m : 0), n, t
    printf "%s: peak resident memory: the saver %.1f MB, mpv %.1f MB\n", side, sp / 1024, mp / 1024}'
done

# From the start to the compositor showing the first frame: the trace's
# line for it, looked for every millisecond.
for ((r = 0; r < rounds; r++)); do
  trace=$work/trace.$r
  t0=$(date +%s%N)
  "${wayland[@]}" ORVANTA_BACKEND=wayland ORVANTA_TRACE="$trace" build/bin/orvanta /s >/dev/null 2>&1 &
  pid=$!
  until grep -q "output shown" "$trace" 2>/dev/null; do sleep 0.001; done
  t1=$(date +%s%N)
  kill $pid
  wait $pid 2>/dev/null || true
  echo $(((t1 - t0) / 1000))
done | sort -n | awk '{v[NR] = $1} END {printf "wayland: start to the first frame shown %.1f ms (median of %d; from %.1f to %.1f)\n",
  (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000, NR, v[1] / 1000, v[NR] / 1000}'
