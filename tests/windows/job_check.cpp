// Says, as its very first work, whether it runs inside a job object and
// whether that job ends its members when the job's last handle closes:
// "job=<0|1> kill-on-close=<0|1>". Started by tst_windows as a child.
// With KV_JOB_CHECK_SLEEP=<file> it stands in for a long encoder run: it
// writes its process id into the file and sleeps; a console key (Ctrl+C,
// Ctrl+Break) that reaches it leaves <file>.ctrl behind. Asked only to read
// a file ("-i <file>", the encoder's probe), it ends at once. With
// KV_JOB_CHECK_PROGRESS set as well it reports progress as the encoder does
// ("frame=... time=..." on standard error, every tenth of a second).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char g_keyMarker[1024];

BOOL WINAPI onConsoleKey(DWORD)
{
    if (FILE *f = std::fopen(g_keyMarker, "w"))
        std::fclose(f);
    return TRUE;
}

} // namespace

int main(int argc, char **argv)
{
    BOOL inJob = FALSE;
    IsProcessInJob(GetCurrentProcess(), nullptr, &inJob);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
    bool killOnClose = false;
    if (inJob && QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &info, sizeof info, nullptr))
        killOnClose = (info.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE) != 0;
    std::printf("job=%d kill-on-close=%d\n", inJob ? 1 : 0, killOnClose ? 1 : 0);
    std::fflush(stdout);
    const bool probe = argc == 3 && std::strcmp(argv[1], "-i") == 0;
    const char *pidFile = std::getenv("KV_JOB_CHECK_SLEEP");
    if (pidFile && !probe) {
        std::snprintf(g_keyMarker, sizeof g_keyMarker, "%s.ctrl", pidFile);
        SetConsoleCtrlHandler(onConsoleKey, TRUE);
        if (FILE *f = std::fopen(pidFile, "w")) {
            std::fprintf(f, "%lu\n", GetCurrentProcessId());
            std::fclose(f);
        }
        if (!std::getenv("KV_JOB_CHECK_PROGRESS")) {
            Sleep(600000);
            return 0;
        }
        for (int i = 1; i <= 6000; ++i) {
            std::fprintf(stderr, "frame=%d fps=25 time=00:00:%02d.00 speed=1x\n", i, i % 60);
            std::fflush(stderr);
            Sleep(100);
        }
    }
    return 0;
}
