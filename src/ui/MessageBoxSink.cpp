#include "MessageBoxSink.h"

#include <QMessageBox>

void MessageBoxSink::showMessage(MessageKind kind, const QString &text)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Exclamation: icon = QMessageBox::Warning; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Plain: break;
    }
    auto *box = new QMessageBox(icon, QStringLiteral("Kestrovid"), text, QMessageBox::Ok, m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
