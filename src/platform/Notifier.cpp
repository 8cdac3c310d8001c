// Desktop notices through the freedesktop notification service.
#include "Notifier.h"

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QString &appName, const QString &iconName, const QString &desktopEntry)
    : m_appName(appName), m_iconName(iconName), m_desktopEntry(desktopEntry)
{
}

QVariantList FreedesktopNotifier::notifyArguments(const QString &title, const QString &body,
                                                  const QString &actionLabel) const
{
    // app_name, replaces_id (0: a new notice), app_icon, summary, body,
    // actions (key, label pairs), hints, expire_timeout (-1: the service's default).
    QStringList actions;
    if (!actionLabel.isEmpty())
        actions << kDefaultAction << actionLabel;
    QVariantMap hints;
    if (!m_desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    return {m_appName, QVariant::fromValue(0u), m_iconName, title, body, actions, hints, -1};
}

bool FreedesktopNotifier::notify(const QString &title, const QString &body, const Action &action)
{
#ifdef Q_OS_WIN
    // No notification service on the bus there: nothing is shown.
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(action);
    return false;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const bool withAction = !action.label.isEmpty() && action.run;
    if (withAction && !m_listening) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        m_listening = true;
    }
    // No registration query first: it would wait for the bus, and a service
    // the bus starts on demand is not registered until called.
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    message.setArguments(notifyArguments(title, body, withAction ? action.label : QString()));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    const std::function<void()> run = withAction ? action.run : std::function<void()>();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, run](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qInfo("Desktop notice not shown: %s", qPrintable(reply.error().message()));
        else if (run)
            m_actions.insert(reply.value(), run); // the notice's id
        w->deleteLater();
    });
    return true;
#endif
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_actions.constFind(id);
    if (it == m_actions.constEnd() || actionKey != kDefaultAction)
        return;
    const std::function<void()> run = *it;
    m_actions.remove(id);
    run();
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint)
{
    m_actions.remove(id);
}
