#pragma once

#include <QtGlobal>

// Whether a process still runs, by its id alone (for a process that is not
// our child: the writer named in a stale file).
//   Linux: kill(pid, 0) says ESRCH.
//   Windows: the id opens no process, or the process has ended.
// A process that cannot be asked (another user's) counts as running.
bool processGone(qint64 pid);
