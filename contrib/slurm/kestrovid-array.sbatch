#!/bin/bash
# Kestrovid over a Slurm job array: every array task runs kestrovid-cli on
# its own share of the batch (--shard auto), over a folder every node sees,
# with a journal of its own in a shared journal folder. The first task also
# submits the report step, which runs once every task has ended.
#
#   sbatch --array=1-20 kestrovid-array.sbatch JOURNAL_DIR [kestrovid-cli options] PATH...
#
# for example, one task per node of 20 with the node's CPUs to each:
#
#   sbatch --array=1-20 --nodes=1 --exclusive --cpus-per-task=16 \
#       kestrovid-array.sbatch /shared/kestrovid-journal --out /shared/converted --recursive /shared/videos
#
# or one task per 500 files (tasks wait for free CPUs):
#
#   sbatch --array=1-$(( (FILES + 499) / 500 )) kestrovid-array.sbatch ...
#
# Submitting the same array again converts only what no task has finished:
# each task skips the files that any journal in JOURNAL_DIR says are Complete.
# After the array, JOURNAL_DIR/report-JOBID.txt holds the merged report (the
# report job fails unless every file is Complete), and
#
#   kestrovid-cli --report JOURNAL_DIR --missing | kestrovid-cli --from-list - --journal JOURNAL_DIR/ ...
#
# converts, on one machine, what is still missing.
#
# A single task of an array is an array of one to Slurm: to run task 2 of 3
# again alone, say how many there are, so it takes share 2 of 3 and not all:
#
#   KESTROVID_SHARDS=3 sbatch --array=2 kestrovid-array.sbatch ...
#
# KESTROVID_CLI names the program when it is not on PATH (sbatch passes the
# environment on); KESTROVID_REPORT_JOB=no leaves the report step out.
#
#SBATCH --job-name=kestrovid
#SBATCH --cpus-per-task=4
#SBATCH --output=kestrovid-%A_%a.out
set -euo pipefail

cli=${KESTROVID_CLI:-kestrovid-cli}
if [ $# -lt 2 ]; then
  echo "usage: sbatch --array=1-N $(basename "$0") JOURNAL_DIR [kestrovid-cli options] PATH..." >&2
  exit 2
fi
journal=$1
shift
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "$(basename "$0"): not a Slurm array task; submit it with sbatch --array=1-N" >&2
  exit 2
fi
mkdir -p "$journal"

if [ "$SLURM_ARRAY_TASK_ID" = "${SLURM_ARRAY_TASK_MIN:-}" ] && [ "${KESTROVID_REPORT_JOB:-yes}" != no ]; then
  job=$SLURM_ARRAY_JOB_ID
  sbatch --parsable --job-name=kestrovid-report --dependency="afterany:$job" --cpus-per-task=1 \
    --output="$journal/report-$job.txt" --wrap="$(printf '%q ' "$cli" --report "$journal")" \
    >"$journal/report-$job.job"
fi

shard=auto
[ -z "${KESTROVID_SHARDS:-}" ] || shard=$SLURM_ARRAY_TASK_ID/$KESTROVID_SHARDS

# --jobs auto sizes the conversions at once to the task's CPUs (SLURM_CPUS_PER_TASK).
exec "$cli" --shard "$shard" --jobs auto --journal "$journal/" "$@"
