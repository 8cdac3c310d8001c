// Shows core messages as window-modal boxes.
#include "MessageBoxSink.h"

#include <QMessageBox>
#include <QTimer>

#include <utility>

// Turns messages into boxes that do not block the caller. A message opens at once if the owner is
// visible and nothing is waiting; otherwise it joins m_pending. Queuing a message and setting an
// owner both call schedulePending, which hands the queue to openBox in order of arrival from a
// zero timer.
void MessageBoxSink::showMessage(MessageKind kind, const QString &text)
{
    showDetailedMessage(kind, text, QString());
}

void MessageBoxSink::showDetailedMessage(MessageKind kind, const QString &text, const QString &details)
{
    const Message message{kind, text, details};
    // A box opened before its window is on screen would end up beneath it.
    if (!m_owner || !m_owner->isVisible() || !m_pending.isEmpty()) {
        m_pending.append(message);
        schedulePending();
        return;
    }
    openBox(message);
}

void MessageBoxSink::setOwner(QWidget *owner)
{
    m_owner = owner;
    schedulePending();
}

void MessageBoxSink::schedulePending()
{
    if (!m_owner || m_pending.isEmpty() || m_flushScheduled)
        return;
    // Several messages queued in a row share one timer.
    m_flushScheduled = true;
    // From the event loop: by then the window has been shown.
    QTimer::singleShot(0, m_owner.data(), [this] {
        m_flushScheduled = false;
        // The queue is taken out first, so anything added while the boxes open cannot disturb the
        // list being looped over.
        const QList<Message> pending = std::exchange(m_pending, {});
        for (const Message &m : pending)
            openBox(m);
    });
}

void MessageBoxSink::openBox(const Message &message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.kind) {
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Exclamation: icon = QMessageBox::Warning; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Plain: break;
    }
    auto *box = new QMessageBox(icon, QStringLiteral("Kestrovid"), message.text, QMessageBox::Ok, m_owner);
    if (!message.details.isEmpty())
        box->setDetailedText(message.details);
    // open returns at once, so the box has to delete itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
