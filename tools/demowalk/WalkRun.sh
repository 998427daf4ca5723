# Sourced by the walk tests: run_walk <demowalk> <game-folder> <walk> <expected-stdout> [demowalk options...] plays
# the walk into $work/stdout and $work/stderr and sets failed=1 when it does not end with 0, a sanitizer reports, or
# its output differs from the expected lines (frame CRCs included). The walk may state what its shots show with
# comment lines "# same: <shot> <shot>..." (the shots show one picture) and "# differ: <shot> <shot>" (they do not).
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
  local kind shots shot first crc
  while read -r kind shots; do
    first=""
    for shot in $shots; do
      crc=$(sed -n "s/.* shot $shot crc \([0-9a-f]*\)$/\1/p" "$work/stdout")
      [ -n "$crc" ] || { echo "the walk shows no shot $shot"; failed=1; continue; }
      if [ -z "$first" ]; then
        first=$crc
      elif [ "$kind" = same: ] && [ "$crc" != "$first" ]; then
        echo "the shots $shots do not show one picture"
        failed=1
      elif [ "$kind" = differ: ] && [ "$crc" = "$first" ]; then
        echo "the shots $shots show one picture"
        failed=1
      fi
    done
  done < <(sed -n 's/^# \(same:\|differ:\) /\1 /p' "$walk")
}
