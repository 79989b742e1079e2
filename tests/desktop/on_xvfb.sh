#!/usr/bin/env bash
# Runs a desktop test case on a virtual X display of its own:
#   on_xvfb.sh WIDTHxHEIGHT CASE
# xvfb-run picks a free display (-a), from a random start so that runs on
# one machine seldom race for a number; a case that finds no display of its
# own (another run took the number first) is run again on a new one.
set -euo pipefail
size=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
auth=$(mktemp /tmp/orvanta-xauth-XXXXXX)
trap 'rm -f "$auth"' EXIT
for attempt in 1 2 3; do
  code=0
  xvfb-run -a -n $((100 + RANDOM % 800)) -f "$auth" -s "-screen 0 ${size}x24 -dpi 96" \
    "$here/desktop_test.sh" "$@" || code=$?
  [ "$code" -eq 77 ] || exit "$code"
  echo "no display of its own (attempt $attempt), again" >&2
done
exit 1
