#pragma once

#include <QtGlobal>

class QProcess;

// Makes a child process end when this program ends, however it ends (a
// crash or SIGKILL included), so that no encoder runs on for nobody.
// Call before QProcess::start, and childStarted(process) right after it,
// whether the start worked or not.
//   Linux: the child asks the kernel for SIGKILL on its parent's death
//          (PR_SET_PDEATHSIG) before it runs the program, in a process
//          group of its own. A small keeper in that group ends the whole
//          group when the child ends, so what the child starts itself (a
//          wrapper script's real encoder) ends with it too.
//   Windows: the child is created suspended, joins a job object that kills
//          its members when the last handle to it, ours, closes, and only
//          then runs; it has a console of its own, so the console's keys
//          reach only this program.
// The death signal follows the thread that starts the child: start children
// from a thread that lives as long as the program (the GUI thread).
// inheritedFd, when not -1, stays open in the child under the same number.
void bindChildLifetime(QProcess *process, int inheritedFd = -1);

// The started child's group joins the ones that job control stops and
// resumes, until the child ends.
void childStarted(QProcess *process);

// Ends the child and everything in its process group at once.
void killChildGroup(QProcess *process);

// Once per program, before any child starts: orphans of what the program
// started are adopted (PR_SET_CHILD_SUBREAPER) and reaped, and job control
// is kept by hand, since the children's groups are not the terminal's:
// SIGTSTP stops the children's groups and then the program, SIGCONT
// resumes them.
void superviseChildren();

// A child's group paused by the user: job control's SIGCONT (after a
// Ctrl+Z) leaves it stopped until it is let go again.
void holdChildGroup(qint64 pid, bool held);

// The process groups of the running children (for tests and pause).
QList<qint64> childGroups();
