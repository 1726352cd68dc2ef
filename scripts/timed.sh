# Sourced by the scripts: `timed <name> <command...>` runs the command and
# then says how long it took, in wall time and in processor time (user and
# system, all its processes together), so a run on one machine tells what
# another with fewer cores would take.
timed() {
  local name=$1
  shift
  local TIMEFORMAT="== ${name}: %0R s wall, %0U s user, %0S s system"
  time "$@"
}
