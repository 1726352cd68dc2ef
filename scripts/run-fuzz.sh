#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder (build-fuzz/ or
# $FUZZ_BUILD_DIR) and runs each over its seed corpus plus a bounded number
# of new inputs. Extra arguments go to cmake, e.g. -DTV_FUZZ_RUNS=1000000.
set -euo pipefail
cd "$(dirname "$0")/.."
# The targets read and write numbers: in C, like everything the suite checks.
export LC_ALL=C
build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@"
source scripts/timed.sh
timed "fuzz build" cmake --build "$build_dir" --parallel "$(nproc)"
# The targets write a few small files per input: a memory file system keeps
# that from waiting on the disk. Each leaves its temporary folder empty.
source scripts/own-tmpdir.sh
tmp_parent=${TMPDIR:-/tmp}
[ ! -d /dev/shm ] || tmp_parent=/dev/shm
timed "fuzz run" in_own_tmpdir "$tmp_parent" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600
