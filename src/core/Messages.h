#pragma once

#include <QString>

// How core code tells the user something. Core never opens a box itself: the
// window shows a message box, the command-line program prints, tests record.
enum class MessageKind { Error, Exclamation, Information, Plain };

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(MessageKind kind, const QString &text) = 0;
    // A message with details the user may unfold (one item a line). A sink
    // without a place for them shows the text alone.
    virtual void showDetailedMessage(MessageKind kind, const QString &text, const QString &details)
    {
        (void)details;
        showMessage(kind, text);
    }
};

// The sink in use for the whole program. Without one, messages go to stderr.
MessageSink *messageSink();
// Installs a sink (nullptr restores stderr); returns the previous one.
MessageSink *setMessageSink(MessageSink *sink);

void showMessage(MessageKind kind, const QString &text);
// The same with details; without details it is showMessage.
void showMessage(MessageKind kind, const QString &text, const QString &details);

// Keeps a sink installed for a scope, then restores the previous one.
class ScopedMessageSink
{
public:
    explicit ScopedMessageSink(MessageSink *sink) : m_previous(setMessageSink(sink)) {}
    ~ScopedMessageSink() { setMessageSink(m_previous); }
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    MessageSink *m_previous;
};
