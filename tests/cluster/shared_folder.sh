#!/bin/bash
# Three shards at once writing into one folder on sshfs, a shared file system
# that refuses unnamed files and renameat2 flags: once with hard links, once
# without (-o disable_hardlink, so only exclusive create and copy is left).
# Sources with the same base names must still get one output each, none
# written over, with the journals on the same file system.
#   shared_folder.sh KESTROVID_CLI KESTROVID_PARALLEL
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=$1
recipe=$2
source "$here/batch_checks.sh"
sftp_server=/usr/lib/openssh/sftp-server
for tool in sshfs fusermount3 parallel ffmpeg ffprobe "$sftp_server"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (sshfs, openssh-sftp-server, parallel, ffmpeg)"
done
if [ ! -c /dev/fuse ]; then
  echo "No /dev/fuse here: skipped."
  exit 77
fi

sshfs_pid=""
unmount() {
  [ -n "$sshfs_pid" ] || return 0
  fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true
  kill "$sshfs_pid" 2>/dev/null || true
  wait "$sshfs_pid" 2>/dev/null || true
  sshfs_pid=""
}
work_folder kv-shared unmount
mnt=$work/mnt

# sshfs speaks SFTP to a local sftp-server through a stand-in for ssh.
printf '#!/bin/sh\nexec %s\n' "$sftp_server" >"$work/ssh"
chmod +x "$work/ssh"
mkdir "$mnt"
make_clips
export KESTROVID_CLI=$cli KESTROVID_PARALLEL_JOBS=3

for links in with without; do
  backing=$work/backing-$links
  mkdir "$backing"
  options=ssh_command=$work/ssh
  [ "$links" = with ] || options+=,disable_hardlink
  sshfs -f -o "$options" "x:$backing" "$mnt" 2>"$work/sshfs.err" &
  sshfs_pid=$!
  mounted() { grep -qF " $mnt fuse.sshfs " /proc/mounts; }
  if ! kv_wait_until 20 mounted; then
    echo "sshfs could not mount here ($(cat "$work/sshfs.err")): skipped."
    exit 77
  fi
  "$recipe" : 3 "$mnt/journal" --quiet "${format[@]}" --out "$mnt/out" --recursive "$work/in" >"$work/run.txt" ||
    fail "hard links $links: the shards failed: $(cat "$work/run.txt")"
  check_batch "$mnt/journal" "$mnt/out"
  unmount
done
echo "PASS"
