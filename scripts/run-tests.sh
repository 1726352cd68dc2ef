#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the house
# style, runs every test headless twice, in the C locale and in the users'
# own (it_IT.UTF-8), then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# QTest's assertion macros record a failure only in a QTest run, which these
# GoogleTest binaries never start: a failing one returns from the test quietly
# and GoogleTest counts it as passed. None may appear under tests/ (QTest's
# event helpers, keyClicks, mouseClick, qWaitFor..., are fine).
qtest_asserts='\b(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QTRY_[A-Z0-9_]+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z_]*|QTEST|QWARN)[[:space:]]*\('
if found=$(grep -rnIE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' \
    "$qtest_asserts" tests); then
  echo "$found" | while IFS=: read -r file line text; do
    macro=$(echo "$text" | grep -oE "$qtest_asserts" | head -n 1 | sed 's/[[:space:]]*($//')
    echo "$file:$line: QTest's $macro does not report to GoogleTest, so a failure passes" \
      "unseen: use EXPECT_*/ASSERT_*, and wait with ASSERT_TRUE(QTest::qWaitFor(...))" >&2
  done
  exit 1
fi

# A file replaced whole goes through runtime/WholeFile (one protocol, every
# call through the seam the power-cut tests replace): no layer above the
# runtime renames, syncs or makes a temporary of its own.
whole_file_calls='(::|std::)(rename|fsync|fdatasync|mkostemps?|mkstemps?)[[:space:]]*\('
if found=$(grep -rnIE --include='*.cpp' --include='*.h' "$whole_file_calls" src \
    | grep -v '^src/runtime/'); then
  echo "$found" | while IFS=: read -r file line _; do
    echo "$file:$line: a whole-file replacement outside runtime/WholeFile: use saveFileWhole," \
      "WholeFileReplacement or moveFileInto" >&2
  done
  exit 1
fi

source scripts/timed.sh
bash scripts/install-deps.sh
timed build bash scripts/build.sh -DTV_WERROR=ON
# The sources stay in the house style (.clang-format).
timed format-check cmake --build "${BUILD_DIR:-build}" --target format-check
timed "suite in C" bash scripts/run-suite.sh "${BUILD_DIR:-build}" C
timed "suite in it_IT.UTF-8" bash scripts/run-suite.sh "${BUILD_DIR:-build}" it_IT.UTF-8
timed fuzz bash scripts/run-fuzz.sh
