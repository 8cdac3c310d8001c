#pragma once

class QProcess;

// Makes a child process end when this program ends, however it ends (a
// crash or SIGKILL included), so that no encoder runs on for nobody.
// Call before QProcess::start.
//   Linux: the child asks the kernel for SIGKILL on its parent's death
//          (PR_SET_PDEATHSIG) before it runs the program.
//   Windows: the child is created suspended, joins a job object that kills
//          its members when the last handle to it, ours, closes, and only
//          then runs.
// The death signal follows the thread that starts the child: start children
// from a thread that lives as long as the program (the GUI thread).
void bindChildLifetime(QProcess *process);
