// The command-line program's standard error: one live progress line, or plain lines.
#include "ProgressOutput.h"

#include <cstdio>

void ProgressOutput::endLine()
{
    if (!m_lineOpen)
        return;
    m_lineOpen = false;
    std::fputc('\n', stderr);
}

void ProgressOutput::line(const QString &text, bool final)
{
    if (m_quiet)
        return;
    if (m_live) {
        // An open line never wraps, or the next one could not replace it.
        const QString shown = !final && m_width > 1 && text.size() >= m_width ? text.left(m_width - 2) + QChar(0x2026)
                                                                              : text;
        std::fprintf(stderr, "\r\033[K%s%s", qPrintable(shown), final ? "\n" : "");
        m_lineOpen = !final;
    } else if (final) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    std::fflush(stderr);
}

void ProgressOutput::summary(const QString &text)
{
    if (m_quiet)
        return;
    endLine();
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}
