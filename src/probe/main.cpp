// kestrovid-probe: reads one request (a number and a path) per line on
// standard input and answers each with one line on standard output, in order
// (see ProbeProtocol.h). Ends at the end of
// its input. The file adder keeps one or more running for a whole add.
#include "ProbeProtocol.h"
#include "ProbeReader.h"

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

// Standard input, read ahead by a thread of its own, so that a drop sent
// while a file is being read is known before the next request starts.
class Input
{
public:
    Input() : m_reader(QThread::create([this] { read(); })) { m_reader->start(); }
    ~Input() { m_reader->wait(); }

    // The next request line, waiting for one; false once the input has
    // ended and every line is taken. *withdrawn: a drop for it came before
    // it started. Drops of requests already taken are passed over.
    bool next(QByteArray *line, bool *withdrawn)
    {
        QMutexLocker lock(&m_mutex);
        for (;;) {
            while (m_lines.empty() && !m_ended)
                m_arrived.wait(&m_mutex);
            if (m_lines.empty())
                return false;
            *line = std::move(m_lines.front());
            m_lines.pop_front();
            quint64 id = 0;
            if (!probeprotocol::parseDrop(*line, &id))
                break; // a drop first in line is for a request taken earlier
        }
        quint64 id = 0;
        QString path;
        const bool request = probeprotocol::parseRequest(*line, &id, &path);
        *withdrawn = false;
        for (auto it = m_lines.begin(); it != m_lines.end();) {
            quint64 dropped = 0;
            if (!probeprotocol::parseDrop(*it, &dropped) || (!(request && dropped == id) && waiting(dropped))) {
                ++it;
                continue;
            }
            *withdrawn = *withdrawn || (request && dropped == id);
            it = m_lines.erase(it);
        }
        return true;
    }

private:
    // Whether a request with that number is still to be taken.
    bool waiting(quint64 id) const
    {
        for (const QByteArray &line : m_lines) {
            quint64 number = 0;
            QString path;
            if (probeprotocol::parseRequest(line, &number, &path) && number == id)
                return true;
        }
        return false;
    }

    void read()
    {
        QByteArray line;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            line += buffer;
            if (line.endsWith('\n')) {
                line.chop(1);
                push(std::move(line));
                line.clear();
            }
        }
        if (!line.isEmpty())
            push(std::move(line)); // a last line without its end is still answered
        QMutexLocker lock(&m_mutex);
        m_ended = true;
        m_arrived.wakeAll();
    }

    void push(QByteArray line)
    {
        QMutexLocker lock(&m_mutex);
        m_lines.push_back(std::move(line));
        m_arrived.wakeAll();
    }

    QMutex m_mutex;
    QWaitCondition m_arrived;
    std::deque<QByteArray> m_lines;
    bool m_ended = false;
    std::unique_ptr<QThread> m_reader;
};

} // namespace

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
    Input input;
    QByteArray line;
    bool withdrawn = false;
    while (input.next(&line, &withdrawn)) {
        quint64 id = 0;
        QString path;
        probeprotocol::Answer answer;
        QByteArray out;
        if (!probeprotocol::parseRequest(line, &id, &path)) {
            answer.reason = QStringLiteral("malformed request");
            out = probeprotocol::answerLine(id, answer);
        } else if (withdrawn) {
            out = probeprotocol::droppedLine(id);
        } else {
            out = probeprotocol::answerLine(id, probeFile(path));
        }
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    }
    return 0;
}
