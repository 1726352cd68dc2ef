#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour
# sanitizers into build-asan/ (or $ASAN_BUILD_DIR) and runs the whole suite
# there. The benchmarks are left out: they measure speed, which a sanitized
# build does not show, and they would only lengthen the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ASAN_BUILD_DIR:-build-asan}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# -O1 -g1: the optimisation the sanitizers are meant for, and line tables enough
# for their reports, at a fraction of the full debug information's build time.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DTV_SANITIZE=ON -DTV_BUILD_BENCH=OFF "${launcher[@]}"
source scripts/timed.sh
timed "sanitized build" cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"

# Any finding fails its test: the sanitizer ends the test program with an error.
# Leaks are reported too. The suite runs in the users' own locale.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:${LSAN_OPTIONS:-}"
timed "sanitized suite run" bash scripts/run-suite.sh "$build_dir" it_IT.UTF-8
