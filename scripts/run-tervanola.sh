#!/usr/bin/env bash
# Installs what is missing, builds both programs (not the tests and
# benchmarks), and starts Tervanola.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGET=programs bash scripts/build.sh
exec "${BUILD_DIR:-build}/src/shell/tervanola"
