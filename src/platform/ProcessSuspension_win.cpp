// Suspending and resuming a child on Windows: NtSuspendProcess and NtResumeProcess, else each thread.
#include "ProcessSuspension.h"

#include <qt_windows.h>
#include <tlhelp32.h>

namespace processsuspension {

namespace {

using NtProcessCall = LONG(NTAPI *)(HANDLE);

// ntdll's calls, looked up once; null where the system has none.
NtProcessCall ntCall(const char *name)
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<NtProcessCall>(reinterpret_cast<void *>(::GetProcAddress(ntdll, name)))
                 : nullptr;
}

// The fallback: every thread of the process, one by one.
bool eachThread(DWORD pid, bool suspendThreads)
{
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // check in the loop.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool any = false;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != pid)
            continue;
        const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        const DWORD result = suspendThreads ? ::SuspendThread(thread) : ::ResumeThread(thread);
        // Both calls return the thread's previous suspend count, so 0 is a success and only
        // DWORD(-1) a failure. One thread reached is enough for true.
        any = any || result != DWORD(-1);
        ::CloseHandle(thread);
    }
    ::CloseHandle(snapshot);
    return any;
}

bool call(qint64 pid, bool suspendThreads)
{
    if (pid <= 0)
        return false;
    // Static locals: the lookup runs on the first call that gets here, and a null result is kept
    // too.
    static const NtProcessCall ntSuspend = ntCall("NtSuspendProcess");
    static const NtProcessCall ntResume = ntCall("NtResumeProcess");
    const NtProcessCall nt = suspendThreads ? ntSuspend : ntResume;
    if (nt) {
        const HANDLE process = ::OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, DWORD(pid));
        if (process) {
            const LONG status = nt(process);
            ::CloseHandle(process);
            // An NTSTATUS below zero is an error. That, like a process that could not be opened,
            // falls through to the thread-by-thread way.
            if (status >= 0)
                return true;
        }
    }
    return eachThread(DWORD(pid), suspendThreads);
}

} // namespace

// Windows counts suspensions per thread: two suspends need two resumes before the threads run
// again.
bool suspend(qint64 pid)
{
    return call(pid, true);
}

bool resume(qint64 pid)
{
    return call(pid, false);
}

} // namespace processsuspension
