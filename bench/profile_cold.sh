#!/usr/bin/env bash
# A cold read of one key from a 1 MB control.ini through the layer against
# a C reader that streams the file and stops at the key, side by side in
# one run, with the key at the start, in the middle and at the end: the
# medians of several rounds each (warm page cache, the layer's cache
# empty), and their ratios (goal: at most 1.0).
#
#   bench/profile_cold.sh [REPETITIONS] [BENCH]    # default 9; build/ first
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${2:-build/bin/profile_bench}
[ -x "$bench" ] || { echo "build first: scripts/build" >&2; exit 1; }
reps=${1:-9}

out=$(mktemp /tmp/orvanta-profile-bench-XXXXXX.txt)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='ReadKeyCold|StreamingCReader' --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true | tee "$out"
# The CPU time, the fourth field: other work on the machine does not count.
awk '/_median/ {split($1, name, "[/_]"); place = name[3]; t[name[2], place] = $4}
     END {
       where[1] = "at the start"; where[2] = "in the middle"; where[3] = "at the end"
       for (p = 0; p <= 2; ++p)
         if (t["StreamingCReader", p] > 0)
           printf "median layer/streaming C reader, key %s: %.3f (goal <= 1.0)\n", where[p + 1],
                  t["ReadKeyCold", p] / t["StreamingCReader", p]
     }' "$out"
