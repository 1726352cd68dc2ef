#!/usr/bin/env bash
# Runs the whole suite of a build headless in one locale, named explicitly so
# that no result depends on the machine's own: `run-suite.sh <build-dir>
# <locale>`, e.g. C or it_IT.UTF-8 (the users' locale). The locales other
# than C come from the build's own locale/ folder (compiled there by the
# build with localedef), so no root and no installed locale are needed, and
# every machine runs the pass in the same locale data.
# Every test reader the suite uses is installed, so a skipped test fails.
# The suite runs with a temporary folder of its own, which every test must
# leave empty (scripts/own-tmpdir.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
locale_name=$2
export LOCPATH="$PWD/$build_dir/locale"
# A locale the C library cannot find would quietly give a pass in C (each
# test program refuses to run then, too).
if ! LC_ALL="$locale_name" python3 -c 'import locale; locale.setlocale(locale.LC_ALL, "")' \
    2>/dev/null; then
  echo "The locale $locale_name is not in $LOCPATH: the pass cannot run in it" >&2
  exit 1
fi
export LC_ALL="$locale_name" LANG="$locale_name" LANGUAGE="${locale_name%%_*}"
export QT_QPA_PLATFORM=offscreen
export TV_NO_SKIPS=1
source scripts/own-tmpdir.sh
echo "== suite under $locale_name"
in_own_tmpdir "${TMPDIR:-/tmp}" ctest --test-dir "$build_dir" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
