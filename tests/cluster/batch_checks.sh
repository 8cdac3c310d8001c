# Shared by the many-machine tests: the clips, the format, and the checks
# that every source was converted exactly once and no output written over.
# Expects $cli (kestrovid-cli); work_folder makes $work (the test's folder).

# Waits until the command succeeds, at most $1 seconds.
kv_wait_until() {
  local seconds=$1 deadline
  shift
  deadline=$(($(date +%s) + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# work_folder NAME [CLEANUP]: a fresh $work, removed at the end when the test
# passed (left for a look when not), after CLEANUP (a command) has run
# whatever the outcome; an interrupted test ends through the same path.
work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  kv_cleanup=${2:-true}
  trap kv_finish EXIT
  trap 'exit 1' INT TERM HUP
}
kv_finish() {
  local status=$?
  $kv_cleanup
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "Left for a look: $work" >&2; fi
  exit "$status"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# 12 clips with colliding base names: cam1/clip1.avi ... cam3/clip4.avi, each
# of its own width, so an output shows which source it came from.
# make_clips [SECONDS [HEIGHT [RATE]]] (default 1 s, 48 lines, 10 frames a second)
make_clips() {
  local cam i n=0 seconds=${1:-1} height=${2:-48} rate=${3:-10}
  for cam in 1 2 3; do
    mkdir -p "$work/in/cam$cam"
    for i in 1 2 3 4; do
      ffmpeg -nostdin -v error -f lavfi -i "testsrc=size=$((64 + 16 * n))x$height:rate=$rate:duration=$seconds" \
        -f lavfi -i "sine=frequency=440:duration=$seconds" -c:v mpeg4 -c:a mp3 -shortest \
        "$work/in/cam$cam/clip$i.avi" || fail "cannot make a clip"
      n=$((n + 1))
    done
  done
}

# The format of every run.
format=(--custom-container MP4 --size input)

video_width() {
  ffprobe -v error -select_streams v:0 -show_entries stream=width -of default=nw=1:nk=1 "$1"
}

# The escaped sources of shard K of N (from a dry run), sorted.
share_of() {
  "$cli" --quiet --dry-run --shard "$1/$2" "${format[@]}" --out "$work/nowhere" --recursive "$work/in" |
    cut -f2 | sort
}

# check_batch JOURNAL_DIR OUT_DIR: the merged report says 12 Complete and
# exits 0, each source is Complete in exactly one journal line, the output
# folder holds exactly the 12 outputs (no temporaries), and each output has
# its own source's width.
check_batch() {
  local journal=$1 out=$2 report status line src dst count
  report=$("$cli" --report "$journal" 2>"$work/report.err") && status=0 || status=$?
  [ "$status" -eq 0 ] || fail "--report exits $status: $(cat "$work/report.err")"$'\n'"$report"
  grep -qx "12 Complete" "$work/report.err" || fail "summary: $(cat "$work/report.err")"
  [ "$(printf '%s\n' "$report" | grep -c .)" -eq 12 ] || fail "report: $report"
  [ "$(find "$work/in" -type f | wc -l)" -eq 12 ] || fail "sources changed"
  [ "$(find "$out" -mindepth 1 | wc -l)" -eq 12 ] || fail "output folder: $(ls -A "$out")"
  [ "$(printf '%s\n' "$report" | cut -f3 | sort -u | wc -l)" -eq 12 ] || fail "outputs shared: $report"
  while IFS=$'\t' read -r status src dst; do
    [ "$status" = Complete ] || fail "not Complete: $status $src"
    count=$(cat "$journal"/*.journal | awk -F'\t' -v s="$src" '$1 == "Complete" && $2 == s' | wc -l)
    [ "$count" -eq 1 ] || fail "$src is Complete in $count journal lines"
    [ "$(dirname "$dst")" = "$out" ] || fail "output outside the folder: $dst"
    [ "$(video_width "$dst")" = "$(video_width "$src")" ] || fail "$dst is not the conversion of $src"
  done <<<"$report"
}
