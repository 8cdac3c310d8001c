// Ends the session or powers off through logind (Linux) or ExitWindowsEx (Windows).
#include "SessionEnder.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#endif

namespace {
constexpr unsigned ewxForce = 0x4;    // EWX_FORCE
constexpr unsigned ewxShutdown = 0x1; // EWX_SHUTDOWN
constexpr unsigned ewxReboot = 0x2;   // EWX_REBOOT
constexpr unsigned ewxPowerOff = 0x8; // EWX_POWEROFF

const char logindService[] = "org.freedesktop.login1";
} // namespace

unsigned SystemSessionEnder::exitWindowsFlags(int mode)
{
    switch (mode) {
    case 0: return ewxForce;
    case 1: return ewxShutdown | ewxForce;
    case 2: return ewxReboot | ewxShutdown | ewxForce;
    case 8: return ewxPowerOff | ewxForce;
    default: return 0;
    }
}

std::optional<SystemSessionEnder::LogindCall> SystemSessionEnder::logindCall(int mode)
{
    const QString managerPath = QStringLiteral("/org/freedesktop/login1");
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    // false: do not ask the user interactively, as the forced modes never asked.
    switch (mode) {
    case 0:
        // "auto" is logind's name for the caller's own session.
        return LogindCall{QStringLiteral("/org/freedesktop/login1/session/auto"),
                          QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Terminate"), {}};
    case 1:
    case 8:
        return LogindCall{managerPath, manager, QStringLiteral("PowerOff"), {QVariant(false)}};
    case 2:
        return LogindCall{managerPath, manager, QStringLiteral("Reboot"), {QVariant(false)}};
    default:
        return std::nullopt;
    }
}

bool SystemSessionEnder::endSession(int mode)
{
#ifdef Q_OS_WIN
    const unsigned flags = exitWindowsFlags(mode);
    if (flags == 0)
        return false;
    // Ending the session needs the shutdown privilege switched on for this process.
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges = {};
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
        }
        CloseHandle(token);
    }
    return ExitWindowsEx(flags, 0xFFFFFFFF) != 0;
#else
    const std::optional<LogindCall> call = logindCall(mode);
    if (!call)
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qWarning("Session end: no system bus: %s", qPrintable(bus.lastError().message()));
        return false;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(logindService), call->path,
                                                          call->interface, call->method);
    message.setArguments(call->arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *w) {
        if (w->isError())
            qWarning("Session end refused: %s", qPrintable(w->error().message()));
        w->deleteLater();
    });
    return true;
#endif
}
