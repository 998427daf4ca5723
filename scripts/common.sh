# Shared by scripts/run and scripts/test.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# MQ_JOBS caps the parallel jobs where several builds share one machine.
jobs=${MQ_JOBS:-$(nproc 2>/dev/null || echo 2)}

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs"
}
