#pragma once

#include <QtGlobal>

// Suspending a child process and letting it go on again, for a paused
// conversion. The child keeps everything it holds (its files, its place in
// the encode); only its running stops.
//   Linux: SIGSTOP and SIGCONT to the child's process group when it leads
//          one (so what it started stops with it), else to the child alone.
//   Windows: NtSuspendProcess and NtResumeProcess, or each of its threads
//          where those are missing.
namespace processsuspension {

// False when the process is gone or cannot be reached.
bool suspend(qint64 pid);
bool resume(qint64 pid);

} // namespace processsuspension
