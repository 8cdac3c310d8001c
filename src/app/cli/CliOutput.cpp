// The report on standard output: flushed, and a failed write remembered for the exit status.
#include "CliOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int g_error = 0;

} // namespace

void flushReport()
{
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && g_error == 0)
        g_error = errno ? errno : EIO;
}

int reportExitStatus(int status)
{
    flushReport();
    if (g_error == 0)
        return status;
    std::fprintf(stderr, "kestrovid-cli: cannot write the report to standard output: %s\n", std::strerror(g_error));
    std::fflush(stderr);
    return status == 0 ? 1 : status;
}
