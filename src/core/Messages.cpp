// The process's message sink, and stderr when none is installed.
#include "Messages.h"

#include <cstdio>

namespace {
// The one sink of the process. Each program's main installs its own for the
// program's lifetime (ScopedMessageSink); tests install a recording one.
MessageSink *g_sink = nullptr;

const char *kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return "error";
    case MessageKind::Exclamation: return "warning";
    case MessageKind::Information: return "info";
    case MessageKind::Plain: break;
    }
    return "message";
}
} // namespace

MessageSink *messageSink()
{
    return g_sink;
}

MessageSink *setMessageSink(MessageSink *sink)
{
    MessageSink *previous = g_sink;
    g_sink = sink;
    return previous;
}

void showMessage(MessageKind kind, const QString &text)
{
    if (g_sink) {
        g_sink->showMessage(kind, text);
        return;
    }
    std::fprintf(stderr, "kestrovid %s: %s\n", kindName(kind), qPrintable(text));
}

void showMessage(MessageKind kind, const QString &text, const QString &details)
{
    if (details.isEmpty()) {
        showMessage(kind, text);
        return;
    }
    if (g_sink) {
        g_sink->showDetailedMessage(kind, text, details);
        return;
    }
    std::fprintf(stderr, "kestrovid %s: %s\n%s\n", kindName(kind), qPrintable(text), qPrintable(details));
}
