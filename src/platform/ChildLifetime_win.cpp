// Makes a child process end when this program ends, however it ends: a
// kill-on-close job object that the child joins before it runs.
#include "ChildLifetime.h"

#include <QList>
#include <QProcess>

#include <memory>
#include <vector>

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

// The job given to CreateProcess itself, so that a child is in it from its
// creation: a program that dies between the creation and the assignment
// after it would leave the suspended child alive for good.
struct JobAtCreation
{
    STARTUPINFOEXW startup = {};
    std::vector<char> attributes;
    HANDLE job = nullptr;
    bool listed = false; // the attribute list is set up and names the job

    ~JobAtCreation() { clear(); }
    void clear()
    {
        if (listed)
            ::DeleteProcThreadAttributeList(startup.lpAttributeList);
        listed = false;
    }
    // Points the arguments at a copy of their startup information that
    // names the job; `listed` stays false where the system cannot (the
    // job is then joined once the child exists).
    void apply(QProcess::CreateProcessArguments *args)
    {
        clear();
        job = killOnCloseJob();
        if (!job || !args->startupInfo)
            return;
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes.assign(size, 0);
        auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        if (size == 0 || !::InitializeProcThreadAttributeList(list, 1, 0, &size))
            return;
        startup.lpAttributeList = list;
        listed = true;
        if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, &job, sizeof job, nullptr, nullptr)) {
            clear();
            return;
        }
        startup.StartupInfo = *args->startupInfo;
        startup.StartupInfo.cb = sizeof startup;
        args->startupInfo = &startup.StartupInfo;
        args->flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
};

} // namespace

void bindChildLifetime(QProcess *process, int)
{
    // The child is made suspended, in the job (given at its creation where
    // the system can, else joined before it runs), and only then runs its
    // first instruction: nothing it starts can escape the job. The process
    // information stays Qt's, valid while the QProcess holds the child.
    auto info = std::make_shared<PROCESS_INFORMATION *>(nullptr);
    auto atCreation = std::make_shared<JobAtCreation>();
    // A console of its own, without a window: the keys pressed in ours
    // (Ctrl+C, Ctrl+Break) and its close reach only this program, which
    // stops its children in order.
    process->setCreateProcessArgumentsModifier([info, atCreation](QProcess::CreateProcessArguments *args) {
        args->flags |= CREATE_SUSPENDED | CREATE_NO_WINDOW;
        *info = args->processInformation;
        atCreation->apply(args);
    });
    QObject::connect(process, &QProcess::started, process, [info, atCreation] {
        PROCESS_INFORMATION *child = *info;
        *info = nullptr;
        const bool joined = atCreation->listed; // given to CreateProcess
        atCreation->clear();
        if (!child || !child->hThread)
            return;
        const HANDLE job = killOnCloseJob();
        if (!joined && (!job || !::AssignProcessToJobObject(job, child->hProcess)))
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
