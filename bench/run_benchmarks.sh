#!/usr/bin/env bash
# The compositor frame and rules benchmarks, each run a few times so that a
# busy machine shows in the spread rather than in one number.
# Usage: bench/run_benchmarks.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
REPS=${2:-5}
for b in bench_compositor bench_rules; do
    [ -x "$BUILD_DIR/$b" ] || { echo "no $BUILD_DIR/$b (configure with -DVENDRIX_BENCH=ON)" >&2; exit 1; }
    "$BUILD_DIR/$b" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.5
done
