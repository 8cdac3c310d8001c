// A child for the runner's tests on Windows, where no shell script can
// stand in for the encoder. Its arguments up to "--" are steps, done in
// order; what follows "--" are the arguments under test:
//   print:TEXT      TEXT and a line end on standard output
//   eprint:TEXT     the same on standard error
//   print-arg:TEXT  TEXT, the first argument after "--", a line end
//   read:TEXT       one line read from standard input, printed after TEXT
//   pid:FILE        its process id into FILE
//   wait:FILE       waits until FILE exists
//   sleep           sleeps for ten minutes
//   exit:N          ends with status N (the end of the steps: status 0)
// Lines end with "\n" alone, as the shell's printf writes them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size_t(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    return out;
}

void line(FILE *to, const std::string &text)
{
    std::fputs(text.c_str(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

} // namespace

int main()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 2;
    int steps = 1;
    while (steps < argc && std::wstring(argv[steps]) != L"--")
        ++steps;
    const std::string firstArgument = steps + 1 < argc ? utf8(argv[steps + 1]) : std::string();
    for (int i = 1; i < steps; ++i) {
        const std::wstring step = argv[i];
        const size_t colon = step.find(L':');
        const std::wstring name = step.substr(0, colon);
        const std::wstring value = colon == std::wstring::npos ? std::wstring() : step.substr(colon + 1);
        if (name == L"print") {
            line(stdout, utf8(value.c_str()));
        } else if (name == L"eprint") {
            line(stderr, utf8(value.c_str()));
        } else if (name == L"print-arg") {
            line(stdout, utf8(value.c_str()) + firstArgument);
        } else if (name == L"read") {
            char buffer[4096] = {};
            if (!std::fgets(buffer, sizeof buffer, stdin))
                buffer[0] = '\0';
            std::string read = buffer;
            while (!read.empty() && (read.back() == '\n' || read.back() == '\r'))
                read.pop_back();
            line(stdout, utf8(value.c_str()) + read);
        } else if (name == L"pid") {
            if (FILE *f = _wfopen(value.c_str(), L"w")) {
                std::fprintf(f, "%lu\n", GetCurrentProcessId());
                std::fclose(f);
            }
        } else if (name == L"wait") {
            while (GetFileAttributesW(value.c_str()) == INVALID_FILE_ATTRIBUTES)
                Sleep(50);
        } else if (name == L"sleep") {
            Sleep(600000);
        } else if (name == L"exit") {
            return _wtoi(value.c_str());
        }
    }
    LocalFree(argv);
    return 0;
}
