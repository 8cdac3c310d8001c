// The batch's progress on the task bar's launcher entry.
#include "TaskbarProgress.h"

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#include <algorithm>

LauncherEntryProgress::LauncherEntryProgress(const QString &desktopId)
    : m_desktopId(desktopId)
{
}

QString LauncherEntryProgress::appUri() const
{
    return QStringLiteral("application://") + m_desktopId;
}

QVariantMap LauncherEntryProgress::properties(std::optional<double> fraction)
{
    return {{QStringLiteral("progress"), std::clamp(fraction.value_or(0.0), 0.0, 1.0)},
            {QStringLiteral("progress-visible"), fraction.has_value()}};
}

void LauncherEntryProgress::setProgress(std::optional<double> fraction)
{
#ifdef Q_OS_WIN
    // No session bus on Windows: the task bar entry shows no progress.
    Q_UNUSED(fraction);
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/example/kestrovid"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    signal.setArguments({appUri(), properties(fraction)});
    bus.send(signal);
#endif
}
