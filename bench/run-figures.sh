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
  if ! QT_QPA_PLATFORM=offscreen "$exe" >"$build/bench/$b.log" 2>&1; then
    echo "($b failed: see $build/bench/$b.log)"
    status=1
  fi
  # The console reporter colours its lines even into a file.
  sed 's/\x1b\[[0-9;]*m//g' "$build/bench/$b.log" | grep '^figure '
done
exit $status
