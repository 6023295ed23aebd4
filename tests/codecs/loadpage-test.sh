#!/usr/bin/env bash
# loadpage-test.sh LOADPAGE DECODE_SEEDS: the loadpage tool's output lines and exit codes, as
# programs that run it over a folder of files rely on them.
set -uo pipefail
loadpage=$1
seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$seeds" "$work" || exit 1
printf 'not a picture\n' > "$work/text.webp"
failed=0
expect() {  # expect EXIT_CODE "OUTPUT" ARGS...
  local code=$1 want=$2
  shift 2
  local got
  got=$("$loadpage" "$@" 2>/dev/null)
  local status=$?
  if [[ "$got" != "$want" || $status -ne $code ]]; then
    echo "loadpage $*: got \"$got\" (exit $status), want \"$want\" (exit $code)"
    failed=1
  fi
}
expect 0 "code 2 16x12" "$work/seed.png" "$work/out.png"
[[ -s "$work/out.png" ]] || { echo "no OUT.png written"; failed=1; }
expect 0 "code 2 16x12" "$work/seed.jpg"
expect 1 "code 1 497x144 ImageFileNotValid" "$work/text.webp" "$work/placeholder.png"
[[ -s "$work/placeholder.png" ]] || { echo "no placeholder written"; failed=1; }
expect 1 "not found" "$work/missing.jpg"
expect 2 "" 
exit $failed
