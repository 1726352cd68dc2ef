#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DTV_WERROR=ON
# The sources stay in the house style (.clang-format).
cmake --build "${BUILD_DIR:-build}" --target format-check
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600
bash scripts/run-fuzz.sh
