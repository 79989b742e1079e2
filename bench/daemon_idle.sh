#!/usr/bin/env bash
# orvanta-daemon's cost while it waits, and how soon the saver follows the
# idle time: wake-ups per minute and resident memory while the timeout is
# 10 minutes away, then the lateness of the start past a 2-second timeout
# and the time until the saver says the screen is covered.
#
#   bench/daemon_idle.sh [SECONDS]    # default 60 of waiting; build/ first
#
# Runs itself on a display and session bus of its own (xvfb-run,
# dbus-run-session). The saver is a stand-in that covers at once.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORVANTA_BENCH_INSIDE:-}" ]; then
  export ORVANTA_BENCH_INSIDE=1
  exec xvfb-run -a dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
seconds=${1:-60}
daemon=build/bin/orvanta-daemon
[ -x "$daemon" ] || { echo "build first: scripts/build" >&2; exit 1; }

work=$(mktemp -d /tmp/orvanta-daemon-bench-XXXXXX)
trap 'kill $pid 2>/dev/null || true; pkill -P $$ 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/prefix/drive_c/WINDOWS" "$work/bin" "$work/run"
chmod 700 "$work/run"
printf '[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=600\r\n' > "$work/prefix/drive_c/WINDOWS/WIN.INI"
cat > "$work/bin/orvanta" <<'SAVER'
#!/bin/sh
exec 3>&-
exec sleep 30
SAVER
chmod +x "$work/bin/orvanta"

ORVANTA_PREFIX="$work/prefix" XDG_RUNTIME_DIR="$work/run" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/none" \
  "$daemon" --saver "$work/bin/orvanta" 2> "$work/log" &
pid=$!
sleep 1
xdotool mousemove_relative -- 1 0
switches() { awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print n}' /proc/$pid/status; }
before=$(switches)
sleep "$seconds"
after=$(switches)
rss=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status)
hwm=$(awk '/^VmHWM/ {print $2}' /proc/$pid/status)
anon=$(awk '/^RssAnon/ {print $2}' /proc/$pid/status)
echo "orvanta-daemon idle, timeout 10 minutes away:"
awk -v d=$((after - before)) -v s="$seconds" 'BEGIN {printf "  wake-ups per minute: %.1f (%d in %d s)\n", d * 60 / s, d, s}'
echo "  resident memory: $((rss / 1024)).$(((rss % 1024) * 10 / 1024)) MB (peak $((hwm / 1024)).$(((hwm % 1024) * 10 / 1024)) MB, of which $anon kB its own, the rest shared libraries' pages)"

printf '[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=2\r\n' > "$work/prefix/drive_c/WINDOWS/win.new"
mv "$work/prefix/drive_c/WINDOWS/win.new" "$work/prefix/drive_c/WINDOWS/WIN.INI"
# Idle for long by now, the change starts a saver at once; that one is no
# measure of the lateness.
sleep 1
pkill -TERM -P $pid 2>/dev/null || true
runs=5
for i in $(seq $runs); do
  xdotool mousemove_relative -- 1 0
  sleep 3
  pkill -TERM -P $pid 2>/dev/null || true
  sleep 0.3
done
echo "idle time passing to the saver ($runs starts, 2-second timeout):"
grep -o '([0-9]* ms past the timeout)' "$work/log" | tail -n $runs | tr -dc '0-9\n' |
  awk '{s += $1; if ($1 > m) m = $1} END {printf "  start after the timeout: mean %.0f ms, worst %d ms\n", s / NR, m}'
grep -o 'covered, [0-9]* ms after' "$work/log" | tail -n $runs | tr -dc '0-9\n' |
  awk '{s += $1; if ($1 > m) m = $1} END {printf "  screen covered after the start: mean %.0f ms, worst %d ms\n", s / NR, m}'
