// Sends a console event to another process's console as a user's key there
// would: "kv_console_ctrl <pid> [c|break]". It joins that console, takes
// no part in the event itself and leaves. Exit status 3: the system could
// not send the event.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL WINAPI ignore(DWORD)
{
    return TRUE;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const DWORD pid = DWORD(std::strtoul(argv[1], nullptr, 10));
    const DWORD event = argc > 2 && std::strcmp(argv[2], "break") == 0 ? DWORD(CTRL_BREAK_EVENT) : DWORD(CTRL_C_EVENT);
    FreeConsole();
    if (!AttachConsole(pid)) {
        std::fprintf(stderr, "AttachConsole(%lu): error %lu\n", pid, GetLastError());
        return 1;
    }
    SetConsoleCtrlHandler(ignore, TRUE);
    // Group 0: every process on that console.
    if (!GenerateConsoleCtrlEvent(event, 0)) {
        std::fprintf(stderr, "GenerateConsoleCtrlEvent: error %lu\n", GetLastError());
        return 3;
    }
    return 0;
}
