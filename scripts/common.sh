# Shared by scripts/run and scripts/test.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# MQ_JOBS caps the parallel jobs where several builds share one machine.
jobs=${MQ_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The compiler cache serves every checkout of the project alike: paths below the checkout are hashed relative to it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

# configure_and_build <dir> <cmake options...> [-- <targets...>]: configures the build folder and builds the targets
# given, or everything.
configure_and_build() {
  local dir=$1
  shift
  local options=() targets=()
  while (($# > 0)) && [[ $1 != -- ]]; do
    options+=("$1")
    shift
  done
  if (($# > 0)); then
    shift
    targets=(--target "$@")
  fi
  # Explicit returns: callers run this under `||`, where set -e does not stop at a failed step.
  cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >/dev/null || return
  cmake --build "$root/$dir" -j "$jobs" "${targets[@]}"
}

# timed <name> <command...>: runs the command, prints how long it took and keeps the line for print_times.
phase_times=()
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  local line
  line=$(printf '%-60s %4d min %02d s%s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) \
    "$( ((status == 0)) || echo "  (failed: $status)")")
  echo "== $line"
  phase_times+=("$line")
  return $status
}

print_times() {
  echo "== times"
  local line
  for line in "${phase_times[@]}"; do
    echo "   $line"
  done
}
