#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $BUILD_DIR); with
# BUILD_TARGET set, only that target (e.g. "programs": both programs, their
# modules and tables, without the tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
cmake --build "$build_dir" --parallel "$(nproc)" "${target[@]}"
