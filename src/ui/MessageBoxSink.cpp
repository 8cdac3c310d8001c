// Shows core messages as window-modal boxes.
#include "MessageBoxSink.h"

#include <QTimer>

MessageBoxSink::~MessageBoxSink()
{
    // A box may outlive the sink; its answer must not reach a dead sink.
    QObject::disconnect(m_answered);
}

void MessageBoxSink::showMessage(MessageKind kind, const QString &text)
{
    showDetailedMessage(kind, text, QString());
}

void MessageBoxSink::showDetailedMessage(MessageKind kind, const QString &text, const QString &details)
{
    const Message message{kind, text, details};
    // A box opened before its window is on screen would end up beneath it.
    // A box opened while another is open would stack over it.
    if (!m_owner || !m_owner->isVisible() || m_current || !m_pending.isEmpty()) {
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
    if (!m_owner || m_pending.isEmpty() || m_flushScheduled || m_current)
        return;
    m_flushScheduled = true;
    // From the event loop: by then the window has been shown and the
    // answered box has finished closing.
    QTimer::singleShot(0, m_owner.data(), [this] {
        m_flushScheduled = false;
        if (m_current || m_pending.isEmpty())
            return;
        openBox(m_pending.takeFirst());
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
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
    m_current = box;
    QObject::disconnect(m_answered);
    m_answered = QObject::connect(box, &QDialog::finished, box, [this] {
        m_current = nullptr;
        schedulePending();
    });
    box->open();
}
