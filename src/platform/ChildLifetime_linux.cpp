// Makes a child process end when this program ends, however it ends: the
// death signal, process groups of their own and a keeper in each.
#include "ChildLifetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The running children's groups, readable from a signal handler: a slot
// holds a group's id or 0.
constexpr int kSlots = 256;
std::atomic<pid_t> g_groups[kSlots];
std::atomic<bool> g_held[kSlots]; // the group in the same slot is paused by the user
bool g_supervising = false;
// A child between fork and its group's entry above: Ctrl+Z then waits until
// the group is known, or the new child alone would run on.
std::atomic<int> g_starting{0};
std::atomic<bool> g_stopDeferred{false};

void addGroup(pid_t group)
{
    for (auto &slot : g_groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, group))
            return;
    }
}

void removeGroup(pid_t group)
{
    for (int i = 0; i < kSlots; ++i) {
        pid_t held = group;
        if (g_groups[i].compare_exchange_strong(held, 0)) {
            g_held[i] = false;
            return;
        }
    }
}

bool isOurChild(pid_t pid)
{
    for (const auto &slot : g_groups) {
        if (slot.load() == pid)
            return true;
    }
    return false;
}

void signalGroups(int number)
{
    for (int i = 0; i < kSlots; ++i) {
        const pid_t group = g_groups[i].load();
        // A group the user paused stays stopped when the program goes on.
        if (group > 0 && !(number == SIGCONT && g_held[i].load()))
            ::kill(-group, number);
    }
}

// Ctrl+Z reaches only this program's group: the children's groups stop
// first, then the program stops as it would have by itself.
void onStop(int)
{
    if (g_starting.load() > 0) {
        g_stopDeferred = true;
        return;
    }
    const int saved = errno;
    signalGroups(SIGSTOP);
    struct sigaction plain = {}, ours = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(SIGTSTP, &plain, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::kill(::getpid(), SIGTSTP);
    // Continued: back in the handler, which is put back for the next time.
    ::sigaction(SIGTSTP, &ours, nullptr);
    errno = saved;
}

void onContinue(int)
{
    const int saved = errno;
    signalGroups(SIGCONT);
    errno = saved;
}

// The keeper in the child's group: it waits for its parent (the child) to
// end, however it ends, and then ends everything left in the group. Runs
// after fork in a process that had threads: async-signal-safe calls only.
void onKeeperParentGone(int)
{
    ::kill(0, SIGKILL);
}

[[noreturn]] void runKeeper(pid_t child)
{
    // Holds nothing open: no pipe of the child's stays open through it.
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 0U, ~0U, 0) != 0)
#endif
        for (int fd = 0; fd < 4096; ++fd)
            ::close(fd);
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction action = {};
    action.sa_handler = onKeeperParentGone;
    sigfillset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGUSR1);
    if (::getppid() != child)
        ::kill(0, SIGKILL);
    sigset_t wake;
    sigfillset(&wake);
    sigdelset(&wake, SIGUSR1);
    for (;;)
        ::sigsuspend(&wake);
}

// Orphans given to this program (it is their subreaper) are reaped once
// they end; the children that QProcess watches are left to it.
void reapOrphans()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> pids = list.readAll().simplified().split(' ');
        for (const QByteArray &text : pids) {
            bool ok = false;
            const pid_t pid = pid_t(text.toInt(&ok));
            if (ok && pid > 0 && !isOurChild(pid))
                ::waitpid(pid, nullptr, WNOHANG);
        }
    }
}

} // namespace

void bindChildLifetime(QProcess *process, int inheritedFd)
{
    ++g_starting; // until childStarted
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process->setChildProcessModifier([parent, inheritedFd] {
        // A group of its own: the terminal's Ctrl-C and Ctrl+Z reach only
        // this program, which stops its children in order.
        ::setpgid(0, 0);
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            ::_exit(127);
        // The parent may have died before the request was made: then
        // nobody would send the signal.
        if (::getppid() != parent)
            ::_exit(127);
        if (inheritedFd >= 0 && ::fcntl(inheritedFd, F_SETFD, 0) != 0)
            ::_exit(127);
        // A program that ignores SIGPIPE would pass that on to its children.
        struct sigaction plain = {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        ::sigaction(SIGPIPE, &plain, nullptr);
        // The keeper: a plain clone, so that no fork handler runs in a copy
        // of a process that had threads. Only in a group of the child's own:
        // it ends the whole group.
        const pid_t self = ::getpid();
        if (::getpgrp() != self)
            return;
        const long keeper = ::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        if (keeper == 0)
            runKeeper(self);
    });
}

void childStarted(QProcess *process)
{
    const pid_t pid = pid_t(process->processId());
    if (pid > 0) {
        // Also here, so that the group exists before anything signals it.
        ::setpgid(pid, pid);
        addGroup(pid);
    }
    if (--g_starting == 0 && g_stopDeferred.exchange(false))
        ::raise(SIGTSTP);
    if (pid <= 0)
        return;
    QObject::connect(process, &QProcess::finished, process, [pid] {
        removeGroup(pid);
        // A keeper stopped with its group (a pause as the child ended) ends
        // the group only once it runs again; the group is ours no longer, so
        // nothing else would continue it.
        ::kill(-pid, SIGCONT);
        if (g_supervising) {
            // The keeper ends the group just after the child; what was in
            // it comes back here to be reaped.
            QTimer::singleShot(0, QCoreApplication::instance(), reapOrphans);
            QTimer::singleShot(500, QCoreApplication::instance(), reapOrphans);
        }
    });
}

void killChildGroup(QProcess *process)
{
    const pid_t pid = pid_t(process->processId());
    if (pid > 0 && ::kill(-pid, SIGKILL) == 0)
        return;
    process->kill();
}

void superviseChildren()
{
    if (g_supervising)
        return;
    g_supervising = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous = {};
    // A program started with Ctrl+Z ignored (nohup, a shell without job
    // control) keeps it ignored.
    if (::sigaction(SIGTSTP, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
        action.sa_handler = onStop;
        ::sigaction(SIGTSTP, &action, nullptr);
    }
    action.sa_handler = onContinue;
    ::sigaction(SIGCONT, &action, nullptr);
}

void holdChildGroup(qint64 pid, bool held)
{
    for (int i = 0; i < kSlots; ++i)
        if (g_groups[i].load() == pid_t(pid)) {
            g_held[i] = held;
            return;
        }
}

QList<qint64> childGroups()
{
    QList<qint64> groups;
    for (const auto &slot : g_groups) {
        if (slot.load() > 0)
            groups << slot.load();
    }
    return groups;
}
