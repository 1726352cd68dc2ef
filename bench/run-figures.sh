#!/bin/sh
# Runs every benchmark of a build tree once and prints the figures they end
# with, one a line, in the order of the project's table:
#   bench/run-figures.sh [build-dir]
# The whole output of each benchmark goes to <build-dir>/bench/<name>.log.
set -u
build=${1:-build}
status=0
for b in bench_engine bench_ricalcolo bench_eval bench_dbf bench_startup; do
  exe="$build/bench/$b"
  if [ ! -x "$exe" ]; then
    echo "($b not built: its library is missing)"
    continue
  fi
  # Google Benchmark's own options are only understood by the benchmarks
  # that use it; the start-up one takes none.
  args=--benchmark_color=false
  [ "$b" = bench_startup ] && args=
  if ! QT_QPA_PLATFORM=offscreen "$exe" $args >"$build/bench/$b.log" 2>&1; then
    echo "($b failed: see $build/bench/$b.log)"
    status=1
  fi
  grep '^figure ' "$build/bench/$b.log"
done
exit $status
