#!/usr/bin/env bash
# scripts/own-tmpdir.sh: a pass that leaves anything in its temporary folder
# fails, naming what is left, and keeps the folder for a look; a pass that
# leaves nothing keeps its own status and its folder goes.
set -uo pipefail
source scripts/own-tmpdir.sh

parent=$(mktemp -d "${TMPDIR:-/tmp}/own-tmpdir-test.XXXXXX") || exit 1
trap 'rm -rf -- "$parent"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# The folders in_own_tmpdir made in parent, one a line.
folders() { find "$parent" -mindepth 1 -maxdepth 1 -name 'tv-tests.*'; }

# Each case: the command run in the pass, the status the pass must answer,
# whether its folder must stay, and a text its report must hold ("" for none).
check() {
  local name=$1 command=$2 want_status=$3 want_kept=$4 want_report=$5
  rm -rf -- "${parent:?}"/*
  local report status=0
  report=$(in_own_tmpdir "$parent" bash -c "$command" 2>&1) || status=$?
  [ "$status" -eq "$want_status" ] || fail "$name: status $status, expected $want_status"
  local kept
  kept=$(folders | wc -l)
  [ "$kept" -eq "$want_kept" ] || fail "$name: $kept folders left, expected $want_kept"
  if [ -n "$want_report" ]; then
    grep -qF -- "$want_report" <<<"$report" || fail "$name: the report does not say \"$want_report\": $report"
  elif [ -n "$report" ]; then
    fail "$name: reported \"$report\" where nothing was left"
  fi
}

check "nothing left" 'true' 0 0 ""
check "nothing left, the command failing" 'exit 3' 3 0 ""
check "the command's TMPDIR is the pass's own" \
  '[ "$(dirname "$TMPDIR")" = "'"$parent"'" ] && [ -d "$TMPDIR" ]' 0 0 ""
check "a file left" 'touch "$TMPDIR/rimasto.dbf"' 1 1 "rimasto.dbf"
check "a folder left" 'mkdir -p "$TMPDIR/cartella/dentro"' 1 1 "cartella/"
check "a hidden file left" 'touch "$TMPDIR/.nascosto"' 1 1 ".nascosto"
check "a name that is not UTF-8, written as escapes" \
  'touch "$TMPDIR/$(printf "nome\xff")"' 1 1 'nome\377'
check "a file left by a failing command keeps the command's status" \
  'touch "$TMPDIR/x"; exit 4' 4 1 "x"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "all cases passed"
