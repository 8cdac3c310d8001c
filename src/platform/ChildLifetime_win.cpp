// Makes a child process end when this program ends, however it ends: a
// kill-on-close job object that the child joins before it runs.
#include "ChildLifetime.h"

#include <QList>
#include <QProcess>

#include <memory>

#include <qt_windows.h>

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

void bindChildLifetime(QProcess *process, int)
{
    // The child is made suspended, joins the job, and only then runs its
    // first instruction: nothing it starts can escape the job. The process
    // information stays Qt's, valid while the QProcess holds the child.
    auto info = std::make_shared<PROCESS_INFORMATION *>(nullptr);
    // A console of its own, without a window: the keys pressed in ours
    // (Ctrl+C, Ctrl+Break) and its close reach only this program, which
    // stops its children in order.
    process->setCreateProcessArgumentsModifier([info](QProcess::CreateProcessArguments *args) {
        args->flags |= CREATE_SUSPENDED | CREATE_NO_WINDOW;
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

// Without process groups of our own: a stop ends the child alone, and there
// is no job control to keep by hand.
void childStarted(QProcess *)
{
}

void killChildGroup(QProcess *process)
{
    process->kill();
}

void superviseChildren()
{
}

void holdChildGroup(qint64, bool)
{
}

QList<qint64> childGroups()
{
    return {};
}
