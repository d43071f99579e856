#!/usr/bin/env bash
# bench_scaling on fixed cores, ahead of the machine's other work, with
# medians over interleaved repetitions, and the load average before and after.
#   bash bench/scaling/pinned.sh [build dir] [cores] [repetitions] [filter]
# e.g. bash bench/scaling/pinned.sh build/release 6-9 5 'swordsmen:10/'
#
# On a shared machine the kernel schedules by session (autogroup), so a plain
# `nice` only orders this session's own processes: the benchmark gets a
# session of its own with a raised priority (needs root; without it the run
# is only pinned). Wall times of threaded runs mean little otherwise, since
# each worker waits for a core behind the other sessions' threads.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
cores="${2:-6-9}"
reps="${3:-5}"
filter="${4:-swordsmen:10/}"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
setsid bash -c '
  echo -15 >/proc/self/autogroup 2>/dev/null || echo "(no raised priority: not root)" >&2
  exec nice -n -15 taskset -c "$0" "$@"' \
  "$cores" "$build/bench/scaling/bench_scaling" --benchmark_filter="$filter" \
  --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true | grep -E "_median|_cv"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
