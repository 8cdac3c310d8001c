#!/bin/bash
# The overhead of a Slurm array: 12 clips converted by the shipped array of 3
# tasks on a one-node cluster of its own, beside the same batch in one
# kestrovid-cli run and a plain `xargs -P` of ffmpeg at the same count of
# conversions at once (the encoder arguments Kestrovid gives), interleaved, RUNS rounds (medians printed). Run as
# root (the cluster's daemons), on all cores and again under taskset:
#   bench/bench_cluster.sh build/bin/kestrovid-cli [RUNS] [SECONDS]   (3 runs, 10 s clips of 64..240 x 360)
#   taskset -c 0,1 bench/bench_cluster.sh build/bin/kestrovid-cli
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=$(realpath "$1")
runs=${2:-3}
seconds=${3:-10}
source "$root/tests/cluster/batch_checks.sh"
source "$root/tests/cluster/slurm_cluster.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-bench-cluster.XXXXXX")
export KESTROVID_SETTINGS_DIR=$work/settings KESTROVID_CLI=$cli
trap 'kv_cluster_stop; rm -rf "$work"' EXIT
make_clips "$seconds" 360 25
cores=$(nproc)
kv_cluster_start "$cores" || fail "the cluster did not start"
per_task=$((cores / 3))
[ "$per_task" -ge 1 ] || per_task=1
# The conversions at once of one --jobs auto run (one per four cores, 1 to 4).
at_once=$((cores / 4))
[ "$at_once" -ge 1 ] || at_once=1
[ "$at_once" -le 4 ] || at_once=4

now() { date +%s.%N; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
declare -A times
for run in $(seq 1 "$runs"); do
  for way in one array array-wait xargs; do
    out=$work/out-$way-$run
    start=$(now)
    case $way in
      one) "$cli" --quiet --jobs auto "${format[@]}" --out "$out" --recursive "$work/in" >/dev/null ;;
      array | array-wait)
        # sbatch --wait looks at the job every few seconds and so ends up to
        # about 10 s late; "array" watches the queue itself, every 0.1 s.
        wait=()
        [ "$way" = array ] || wait=(--wait)
        jid=$(KESTROVID_REPORT_JOB=no sbatch --parsable "${wait[@]}" --array=1-3 --cpus-per-task="$per_task" \
          --output=/dev/null "$root/contrib/slurm/kestrovid-array.sbatch" "$work/journal-$way-$run" \
          "${format[@]}" --out "$out" --recursive "$work/in")
        while [ -n "$(squeue -h -j "$jid" 2>/dev/null)" ]; do sleep 0.1; done
        ;;
      xargs)
        mkdir -p "$out"
        find "$work/in" -name '*.avi' | sort | awk -v o="$out" '{n = $0; sub(".*/", "", n); print $0 "\t" o "/" NR "-" n ".mp4"}' |
          tr '\t' '\n' | xargs -d '\n' -n 2 -P "$at_once" sh -c 'ffmpeg -nostdin -v error -y -i "$0" -f mp4 -ar 22050 -ab 64000 -acodec libmp3lame -ac 2 -vcodec mpeg4 -b 320000 -r 25 "$1"'
        ;;
    esac
    end=$(now)
    [ "$(find "$out" -type f | wc -l)" -eq 12 ] || fail "$way, run $run: $(find "$out" -type f | wc -l) outputs"
    t=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}')
    times[$way]+="$t "
    echo "run $run $way: $t s"
  done
done
echo "12 clips of $seconds s on $cores cores ($at_once at once in one run; 3 tasks of $per_task CPUs):"
for way in one array array-wait xargs; do
  printf '  %-10s median %s s\n' "$way" "$(echo "${times[$way]}" | tr ' ' '\n' | grep . | median)"
done
