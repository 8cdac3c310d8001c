#include "ChildLifetime.h"

#include <QProcess>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

#if defined(Q_OS_LINUX)

void bindChildLifetime(QProcess *process)
{
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process->setChildProcessModifier([parent] {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            ::_exit(127);
        // The parent may have died before the request was made: then
        // nobody would send the signal.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

#elif defined(Q_OS_WIN)

namespace {

// One job for all our children, held open for the program's life; the
// system closes the handle when the program ends and the job kills them.
HANDLE killOnCloseJob()
{
    static const HANDLE job = [] {
        HANDLE h = ::CreateJobObjectW(nullptr, nullptr);
        if (!h)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
        info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(h, JobObjectExtendedLimitInformation, &info, sizeof info)) {
            ::CloseHandle(h);
            return HANDLE(nullptr);
        }
        return h;
    }();
    return job;
}

} // namespace

void bindChildLifetime(QProcess *process)
{
    // The child joins the job as soon as it runs; what it starts later joins
    // with it. (Between its start and this call it is outside the job.)
    QObject::connect(process, &QProcess::started, process, [process] {
        const HANDLE job = killOnCloseJob();
        if (!job)
            return;
        const HANDLE child = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE,
                                           static_cast<DWORD>(process->processId()));
        if (!child)
            return;
        ::AssignProcessToJobObject(job, child);
        ::CloseHandle(child);
    });
}

#else

void bindChildLifetime(QProcess *)
{
}

#endif
