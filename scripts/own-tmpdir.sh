# Sourced by the scripts that run tests: `in_own_tmpdir <parent> <command...>`
# runs the command with TMPDIR set to a new empty folder made in parent,
# then fails, naming what is there, unless the folder is empty again: every
# test leaves the temporary folder as it found it. An empty folder is
# removed; one that is not is kept for a look. The command's own failure
# counts first.
in_own_tmpdir() {
  local parent=$1
  shift
  local own
  own=$(mktemp -d "$parent/tv-tests.XXXXXX")
  local status=0
  TMPDIR="$own" "$@" || status=$?
  if [ -n "$(find "$own" -mindepth 1 -maxdepth 1 -print -quit)" ]; then
    echo "Left in the temporary folder $own (kept there; a test program's folder" \
      "is named after the program):" >&2
    # ls -b writes a name that is not UTF-8 as escapes, one path a line.
    find "$own" -mindepth 1 -maxdepth 3 -exec ls -dbp -- {} + \
      | sed "s|^$own/|  |" | head -n 100 >&2 || true
    [ "$status" -ne 0 ] || status=1
  else
    rmdir "$own"
  fi
  return "$status"
}
