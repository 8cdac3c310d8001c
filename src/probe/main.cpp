// kestrovid-probe: reads one request (a number and a path) per line on
// standard input and answers each with one line on standard output, in order
// (see ProbeProtocol.h). Ends at the end of
// its input. The file adder keeps one or more running for a whole add.
#include "ProbeProtocol.h"
#include "ProbeReader.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    // The protocol's lines end with "\n" alone; text mode would add a "\r"
    // to each answer (which no reader takes) and end the input at a Ctrl+Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    initProbeReader();
    std::string line;
    char buffer[4096];
    for (;;) {
        line.clear();
        bool ended = false;
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                ended = true;
                break;
            }
        }
        if (!ended && line.empty())
            return 0;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();

        quint64 id = 0;
        QString path;
        probeprotocol::Answer answer;
        if (probeprotocol::parseRequest(QByteArray::fromStdString(line), &id, &path))
            answer = probeFile(path);
        else
            answer.reason = QStringLiteral("malformed request");
        const QByteArray out = probeprotocol::answerLine(id, answer);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
        if (!ended)
            return 0;
    }
}
