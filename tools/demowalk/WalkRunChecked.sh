# Sourced by the walk tests: runs demowalk with the given arguments into $work/stdout and $work/stderr, and sets
# failed=1 (saying why) when it ends with a status other than 0 or a sanitizer reported.
#   run_checked <what> <demowalk arguments...>
run_checked() {
  local what=$1 status
  shift
  "$demowalk" "$@" > "$work/stdout" 2> "$work/stderr"
  status=$?
  [ $status -eq 0 ] || { echo "$what ended with $status"; cat "$work/stderr"; failed=1; }
  if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
    echo "a sanitizer reported:"
    cat "$work/stderr"
    failed=1
  fi
}
