#pragma once

#include "Messages.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

// Shows core messages as window-modal boxes titled "Kestrovid". The boxes are
// opened, not executed, so the caller goes on and no nested loop runs.
class MessageBoxSink : public MessageSink
{
public:
    explicit MessageBoxSink(QWidget *owner = nullptr) : m_owner(owner) {}
    void showMessage(MessageKind kind, const QString &text) override;
    // The window the boxes belong to. Messages given before there is one (the
    // catalog loaders speak while the window is being built) wait, and open
    // over it once the event loop runs, so none is left behind the window.
    void setOwner(QWidget *owner);
    int pendingCount() const { return int(m_pending.size()); }

private:
    void openBox(MessageKind kind, const QString &text);
    void schedulePending();

    QPointer<QWidget> m_owner;
    QList<QPair<MessageKind, QString>> m_pending;
    bool m_flushScheduled = false;
};
