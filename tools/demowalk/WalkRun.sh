# Sourced by the walk tests: run_walk <demowalk> <game-folder> <walk> <expected-stdout> [demowalk options...] plays
# the walk into $work/stdout and $work/stderr and sets failed=1 when it does not end with 0, a sanitizer reports, or
# its output differs from the expected lines (frame CRCs included).
run_walk() {
  local demowalk=$1 game=$2 walk=$3 expected=$4
  shift 4
  "$demowalk" "$game" "$walk" "$@" > "$work/stdout" 2> "$work/stderr"
  local status=$?
  [ $status -eq 0 ] || { echo "the walk ended with $status"; cat "$work/stderr"; failed=1; }
  if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
    echo "a sanitizer reported:"
    cat "$work/stderr"
    failed=1
  fi
  diff -u "$expected" "$work/stdout" || { echo "the walk's output differs"; failed=1; }
}
