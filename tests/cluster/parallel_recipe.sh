#!/bin/bash
# The shipped GNU parallel recipe on this machine (-S :): 3 shards over 12
# clips with colliding base names convert each exactly once, and a second
# run converts nothing.
#   parallel_recipe.sh KESTROVID_CLI KESTROVID_PARALLEL
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=$1
recipe=$2
source "$here/batch_checks.sh"
for tool in parallel ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || fail "$tool is missing (parallel, ffmpeg)"
done

work_folder kv-parallel
make_clips
export KESTROVID_CLI=$cli KESTROVID_PARALLEL_JOBS=3

journal=$work/journal
"$recipe" : 3 "$journal" --quiet "${format[@]}" --out "$work/out" --recursive "$work/in" >"$work/run.txt" ||
  fail "the recipe failed: $(cat "$work/run.txt")"
[ "$(grep -c ^Complete "$work/run.txt")" -eq 12 ] || fail "the shards' lines: $(cat "$work/run.txt")"
check_batch "$journal" "$work/out"
for k in 1 2 3; do
  diff <(cut -f2 "$journal/shard-$k-of-3.journal" | sort) <(share_of "$k" 3) || fail "shard $k did not take share $k/3"
done

"$recipe" : 3 "$journal" --quiet "${format[@]}" --out "$work/out" --recursive "$work/in" >"$work/again.txt" ||
  fail "the second run failed: $(cat "$work/again.txt")"
[ "$(grep -c '^Skipped (done)' "$work/again.txt")" -eq 12 ] || fail "the second run: $(cat "$work/again.txt")"
check_batch "$journal" "$work/out"
echo "PASS"
