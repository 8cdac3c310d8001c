# A one-node Slurm cluster of its own for a test: munged, slurmctld and
# slurmd in the foreground as children of the test's shell, with every
# socket, state file and log in one temporary folder and ports chosen free at
# run time, so several runs can share a machine. Source it, call
# kv_cluster_start, and kv_cluster_stop ends everything it started, by pid
# (it runs from an EXIT trap, so a failing test leaves nothing behind).
#
# Needs root (the daemons switch to the job's user) and Debian's slurm-wlm
# and munge; batch_checks.sh sourced too (kv_wait_until).

KV_CLUSTER_DIR=""
KV_CLUSTER_PIDS=()

kv_free_port() {
  perl -MIO::Socket::INET -e '
    my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1, ReuseAddr => 0) or die "no port: $!";
    print $s->sockport, "\n";'
}

kv_cluster_log() {
  local f
  for f in "$KV_CLUSTER_DIR"/log/*; do
    [ -f "$f" ] || continue
    echo "--- $f"
    tail -n 40 "$f"
  done
}

# Pids of the processes whose environment names this cluster's
# configuration: the job steps slurmd started (slurmstepd and the scripts it
# runs are no children of ours).
kv_cluster_job_pids() {
  local e pid
  [ -n "$KV_CLUSTER_DIR" ] || return 0
  for e in /proc/[0-9]*/environ; do
    pid=${e#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] || continue
    if { tr "\0" "\n" <"$e"; } 2>/dev/null | grep -qxF "SLURM_CONF=$KV_CLUSTER_DIR/slurm.conf"; then
      echo "$pid"
    fi
  done
}

kv_daemon() { # NAME command...: started in the foreground, its pid kept
  local name=$1
  shift
  "$@" >"$KV_CLUSTER_DIR/log/$name.out" 2>&1 &
  KV_CLUSTER_PIDS+=($!)
}

kv_cluster_try_start() {
  local dir=$KV_CLUSTER_DIR cpus=$1 ctld_port slurmd_port
  ctld_port=$(kv_free_port) && slurmd_port=$(kv_free_port) || return 1
  [ "$ctld_port" != "$slurmd_port" ] || return 1
  cat >"$dir/slurm.conf" <<CONF
ClusterName=kv$$
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/run/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
KillWait=5
MinJobAge=600
NodeName=kv1 NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=kv Nodes=kv1 Default=YES MaxTime=INFINITE State=UP
CONF
  kv_daemon slurmctld slurmctld -D -f "$dir/slurm.conf"
  kv_wait_until 30 scontrol ping || return 1
  scontrol ping | grep -q UP || return 1
  kv_daemon slurmd slurmd -D -N kv1 -f "$dir/slurm.conf"
  kv_wait_until 60 sh -c 'sinfo -h -n kv1 -o %T | grep -qx idle'
}

# kv_cluster_start CPUS: a running cluster, SLURM_CONF exported for the
# Slurm commands. Tries new ports when one was taken meanwhile.
kv_cluster_start() {
  local cpus=$1 attempt dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kv-slurm.XXXXXX") || return 1
  KV_CLUSTER_DIR=$dir
  chmod 755 "$dir"
  mkdir -m 700 "$dir/munge"
  mkdir -m 755 "$dir/run" "$dir/state" "$dir/spool" "$dir/log"
  head -c 1024 /dev/urandom >"$dir/munge/munge.key"
  chmod 600 "$dir/munge/munge.key"
  kv_daemon munged munged -F --force --key-file="$dir/munge/munge.key" --socket="$dir/run/munge.socket" \
    --pid-file="$dir/run/munged.pid" --log-file="$dir/log/munged.log" --seed-file="$dir/munge/seed"
  kv_wait_until 20 test -S "$dir/run/munge.socket" || return 1
  export SLURM_CONF=$dir/slurm.conf
  for attempt in 1 2 3; do
    kv_cluster_try_start "$cpus" && return 0
    echo "Slurm did not come up (attempt $attempt):" >&2
    kv_cluster_log >&2
    kv_cluster_stop_slurm
    rm -rf "$dir/state"/* "$dir/spool"/*
  done
  return 1
}

kv_stop_pid() { # pid: TERM, then KILL when it does not end
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for i in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    # A zombie child of ours has ended.
    [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ] && break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

# The Slurm daemons (munged stays), and every job step they left.
kv_cluster_stop_slurm() {
  local i pid
  [ -n "$KV_CLUSTER_DIR" ] || return 0
  scancel --full --quiet --user=root >/dev/null 2>&1 || true
  # the daemons after munged, newest first
  for ((i = ${#KV_CLUSTER_PIDS[@]} - 1; i >= 1; i--)); do
    kv_stop_pid "${KV_CLUSTER_PIDS[$i]}"
  done
  KV_CLUSTER_PIDS=("${KV_CLUSTER_PIDS[@]:0:1}")
  for pid in $(kv_cluster_job_pids); do
    kill -KILL "$pid" 2>/dev/null || true
  done
}

kv_cluster_stop() {
  [ -n "$KV_CLUSTER_DIR" ] || return 0
  kv_cluster_stop_slurm
  local pid
  for pid in "${KV_CLUSTER_PIDS[@]}"; do
    kv_stop_pid "$pid"
  done
  KV_CLUSTER_PIDS=()
  rm -rf "$KV_CLUSTER_DIR"
  KV_CLUSTER_DIR=""
}
