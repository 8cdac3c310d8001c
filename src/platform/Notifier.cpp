// Desktop notices through the freedesktop notification service.
#include "Notifier.h"

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#endif
#include <QStringList>
#include <QVariantMap>

FreedesktopNotifier::FreedesktopNotifier(const QString &appName, const QString &iconName)
    : m_appName(appName), m_iconName(iconName)
{
}

QVariantList FreedesktopNotifier::notifyArguments(const QString &title, const QString &body) const
{
    // app_name, replaces_id (0: a new notice), app_icon, summary, body,
    // actions, hints, expire_timeout (-1: the service's default).
    return {m_appName, QVariant::fromValue(0u), m_iconName, title, body, QStringList(), QVariantMap(), -1};
}

bool FreedesktopNotifier::notify(const QString &title, const QString &body)
{
#ifdef Q_OS_WIN
    // No notification service on the bus there: nothing is shown.
    Q_UNUSED(title);
    Q_UNUSED(body);
    return false;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // No registration query first: it would wait for the bus, and a service
    // the bus starts on demand is not registered until called.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    message.setArguments(notifyArguments(title, body));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *w) {
        if (w->isError())
            qInfo("Desktop notice not shown: %s", qPrintable(w->error().message()));
        w->deleteLater();
    });
    return true;
#endif
}
