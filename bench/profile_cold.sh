#!/usr/bin/env bash
# A cold read of one key from a 1 MB control.ini through the layer against
# a C reader that streams the file and stops at the key, side by side in
# one run, with the key at the start, in the middle and at the end: the
# medians of several rounds each (warm page cache, the layer's parsed files
# dropped, the names it has looked up kept), and their ratios (goal: at
# most 1.0); with the read served from the cache and the burst of writes
# beside them. Several builds of the benchmark, named one after another,
# run in the same command, for a before and an after.
#
#   bench/profile_cold.sh [REPETITIONS] [BENCH...]    # default 9 and build/bin/profile_bench
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${1:-9}
shift || true
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(build/bin/profile_bench)
for bench in "${benches[@]}"; do
  [ -x "$bench" ] || { echo "build first: scripts/build ($bench)" >&2; exit 1; }
done

out=$(mktemp /tmp/orvanta-profile-bench-XXXXXX.txt)
trap 'rm -f "$out"' EXIT
for bench in "${benches[@]}"; do
  echo "== $bench"
  "$bench" --benchmark_filter='ReadKeyCold|StreamingCReader|ReadKeyCached|LastPlayedBurst' \
    --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true | tee "$out"
  # The CPU time, the fourth field, and its unit: other work on the
  # machine does not count.
  awk '/_median/ {split($1, name, "[/_]"); place = name[3]; t[name[2], place] = $4; unit[name[2]] = $5}
       END {
         where[1] = "at the start"; where[2] = "in the middle"; where[3] = "at the end"
         for (p = 0; p <= 2; ++p)
           if (t["StreamingCReader", p] > 0)
             printf "median layer/streaming C reader, key %s: %.3f (goal <= 1.0)\n", where[p + 1],
                    t["ReadKeyCold", p] / t["StreamingCReader", p]
         for (b in unit)
           if (b == "ReadKeyCached" || b == "LastPlayedBurst")
             printf "median %s: %s %s\n", b, t[b, "median"], unit[b]
       }' "$out"
done
