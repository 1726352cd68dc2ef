#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the house
# style, runs every test headless, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
bash scripts/install-deps.sh
timed build bash scripts/build.sh -DTV_WERROR=ON
# The sources stay in the house style (.clang-format).
timed format-check cmake --build "${BUILD_DIR:-build}" --target format-check
export QT_QPA_PLATFORM=offscreen
timed suite ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" \
  --timeout 600
timed fuzz bash scripts/run-fuzz.sh
