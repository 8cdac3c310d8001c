#pragma once

#include "Messages.h"

#include <QPointer>
#include <QWidget>

// Shows core messages as window-modal boxes titled "Kestrovid". The boxes are
// opened, not executed, so the caller goes on and no nested loop runs.
class MessageBoxSink : public MessageSink
{
public:
    explicit MessageBoxSink(QWidget *owner = nullptr) : m_owner(owner) {}
    void showMessage(MessageKind kind, const QString &text) override;
    // The window the boxes belong to; before there is one they stand alone.
    void setOwner(QWidget *owner) { m_owner = owner; }

private:
    QPointer<QWidget> m_owner;
};
