#include "ChildLifetime.h"

#include <QProcess>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <memory>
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
    // The child is made suspended, joins the job, and only then runs its
    // first instruction: nothing it starts can escape the job. The process
    // information stays Qt's, valid while the QProcess holds the child.
    auto info = std::make_shared<PROCESS_INFORMATION *>(nullptr);
    process->setCreateProcessArgumentsModifier([info](QProcess::CreateProcessArguments *args) {
        args->flags |= CREATE_SUSPENDED;
        *info = args->processInformation;
    });
    QObject::connect(process, &QProcess::started, process, [info] {
        PROCESS_INFORMATION *child = *info;
        *info = nullptr;
        if (!child || !child->hThread)
            return;
        const HANDLE job = killOnCloseJob();
        if (!job || !::AssignProcessToJobObject(job, child->hProcess))
            qWarning("A child program could not join the job that ends it with this program (error %lu)",
                     static_cast<unsigned long>(::GetLastError()));
        ::ResumeThread(child->hThread);
    });
}

#else

void bindChildLifetime(QProcess *)
{
}

#endif
