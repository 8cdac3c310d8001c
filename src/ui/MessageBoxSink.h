#pragma once

#include "Messages.h"

#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

// Shows core messages as window-modal boxes titled "Kestrovid". The boxes are
// opened, not executed, so the caller goes on and no nested loop runs. One box
// is open at a time: messages given meanwhile wait and open, in order, after
// the user answers it, so failures never pile up in boxes over each other.
class MessageBoxSink : public MessageSink
{
public:
    explicit MessageBoxSink(QWidget *owner = nullptr) : m_owner(owner) {}
    ~MessageBoxSink() override;
    void showMessage(MessageKind kind, const QString &text) override;
    // The details become the box's detailed text (behind "Show Details...").
    void showDetailedMessage(MessageKind kind, const QString &text, const QString &details) override;
    // The window the boxes belong to. Messages given before there is one (the
    // catalog loaders speak while the window is being built) wait, and open
    // over it once the event loop runs, so none is left behind the window.
    void setOwner(QWidget *owner);
    // Messages waiting for the window or for the open box to be answered.
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Message
    {
        MessageKind kind;
        QString text;
        QString details;
    };
    void openBox(const Message &message);
    void schedulePending();

    QPointer<QWidget> m_owner;
    QList<Message> m_pending;
    QPointer<QMessageBox> m_current;
    QMetaObject::Connection m_answered;
    bool m_flushScheduled = false;
};
