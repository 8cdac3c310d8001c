#!/bin/bash
# The shipped Slurm recipe on a real one-node cluster: an array of 3 tasks
# over 12 clips with colliding base names converts each exactly once, and the
# report step agrees; then a task cancelled mid-run leaves only its own files
# unfinished, and a rerun of just the missing ones completes the batch.
#   slurm_array.sh KESTROVID_CLI SBATCH_SCRIPT
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=$1
script=$2
source "$here/batch_checks.sh"
source "$here/slurm_cluster.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "The cluster's daemons run as root: skipped for this user."
  exit 77
fi
for tool in munged slurmctld slurmd sbatch scancel squeue ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || fail "$tool is missing (slurm-wlm, munge, ffmpeg)"
done

work_folder kv-array kv_cluster_stop
make_clips
cpus=$(nproc)
[ "$cpus" -le 3 ] || cpus=3
kv_cluster_start "$cpus" || fail "the cluster did not start"
export KESTROVID_CLI=$cli

# Task K converts exactly share K/3; the report job runs after the array.
jobs_done() { [ -z "$(squeue -h -j "$1" 2>/dev/null)" ]; }
journal=$work/journal
jid=$(sbatch --parsable --wait --array=1-3 --cpus-per-task=1 --output="$work/task-%a.log" "$script" "$journal" \
  "${format[@]}" --out "$work/out" --recursive "$work/in") || {
  cat "$work"/task-*.log >&2
  fail "the array failed"
}
check_batch "$journal" "$work/out"
for k in 1 2 3; do
  diff <(cut -f2 "$journal/shard-$k-of-3.journal" | sort) <(share_of "$k" 3) || fail "task $k did not take share $k/3"
  grep -q "^Complete" "$journal/shard-$k-of-3.journal" || fail "task $k converted nothing"
done
rid=$(cat "$journal/report-$jid.job")
kv_wait_until 120 jobs_done "$rid" || fail "the report job did not end"
diff <(grep -P '\t' "$journal/report-$jid.txt") <("$cli" --report "$journal" 2>/dev/null) || fail "the report job disagrees"

# The same array again converts nothing.
sbatch --wait --quiet --array=1-3 --cpus-per-task=1 --output="$work/again-%a.log" --export=ALL,KESTROVID_REPORT_JOB=no \
  "$script" "$journal" "${format[@]}" --out "$work/out" --recursive "$work/in" || fail "the second array failed"
check_batch "$journal" "$work/out"
# One task again alone: an array of one to Slurm, share 2 of 3 through KESTROVID_SHARDS.
sbatch --wait --quiet --array=2 --cpus-per-task=1 --output="$work/alone.log" \
  --export=ALL,KESTROVID_REPORT_JOB=no,KESTROVID_SHARDS=3 \
  "$script" "$journal" "${format[@]}" --out "$work/out" --recursive "$work/in" || fail "task 2 alone failed"
diff <(grep -P '\t' "$work/alone.log" | grep '^Skipped (done)' | cut -f2 | sort) <(share_of 2 3) ||
  fail "task 2 alone did not take share 2/3: $(cat "$work/alone.log")"

# A task cancelled mid-run: every encoder waits at a gate until the first
# task seen converting (task 1 or 2 where only one or two CPUs are free) is gone.
gate=$work/gate
mkdir "$gate"
cat >"$gate/ffmpeg" <<GATE
#!/bin/sh
: >"$gate/started.\$SLURM_ARRAY_TASK_ID.\$\$"
while [ ! -e "$gate/open" ]; do sleep 0.1; done
exec $(command -v ffmpeg) "\$@"
GATE
chmod +x "$gate/ffmpeg"
journal=$work/journal-fault
jid=$(KESTROVID_FFMPEG=$gate/ffmpeg KESTROVID_REPORT_JOB=no sbatch --parsable --array=1-3 --cpus-per-task=1 \
  --output="$work/fault-%a.log" "$script" "$journal" "${format[@]}" --out "$work/out-fault" --recursive "$work/in")
converting_task() { find "$gate" -name 'started.*' -printf '%f\n' | cut -d. -f2 | sort -n | head -n 1; }
any_converting() { [ -n "$(converting_task)" ]; }
kv_wait_until 120 any_converting || fail "no task started its encoder"
victim=$(converting_task)
scancel "${jid}_$victim"
kv_wait_until 60 jobs_done "${jid}_$victim" || fail "task $victim did not end"
touch "$gate/open"
kv_wait_until 180 jobs_done "$jid" || fail "the array did not end"

[ "$(find "$work/out-fault" -mindepth 1 | wc -l)" -eq $((12 - $(share_of "$victim" 3 | wc -l))) ] ||
  fail "after the cancel of task $victim: $(ls -A "$work/out-fault")"
if "$cli" --report "$journal" >/dev/null 2>&1; then fail "--report says all is Complete"; fi
# (--report exits 1 while files are missing, --missing too.)
"$cli" --report "$journal" --missing >"$work/missing.txt" 2>/dev/null && fail "--missing exits 0"
diff <(sort "$work/missing.txt") <(share_of "$victim" 3) || fail "--missing is not task $victim's share"
"$cli" --quiet --from-list - --journal "$journal/" "${format[@]}" --out "$work/out-fault" <"$work/missing.txt" \
  >"$work/rerun.txt" || fail "the rerun of the missing files failed: $(cat "$work/rerun.txt")"
[ "$(grep -c ^Complete "$work/rerun.txt")" -eq "$(wc -l <"$work/missing.txt")" ] || fail "the rerun: $(cat "$work/rerun.txt")"
check_batch "$journal" "$work/out-fault"
echo "PASS"
