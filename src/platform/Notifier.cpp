// Desktop notices: the freedesktop notification service, and on Windows the
// notification area.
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
#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <string>

#include <windows.h>
#include <shellapi.h>
#endif

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
} // namespace

#ifdef Q_OS_WIN
namespace {

constexpr UINT kNoticeMessage = WM_APP + 1;
constexpr UINT kNoticeId = 1;

// The notice in the notification area: an icon of its own while a notice
// is up, and a hidden message-only window that hears the clicks (Qt's event
// loop dispatches its messages). A click on the notice runs its action once;
// the icon goes when the notice is clicked, closed or times out.
class TrayNotice
{
public:
    static TrayNotice &instance()
    {
        static TrayNotice notice;
        return notice;
    }

    bool show(const QString &title, const QString &body, const void *owner, const std::function<void()> &run)
    {
        if (!window())
            return false;
        NOTIFYICONDATAW data = iconData();
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
        data.uCallbackMessage = kNoticeMessage;
        if (!m_icon && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QIcon icon = QGuiApplication::windowIcon();
            m_icon = icon.isNull() ? nullptr : icon.pixmap(32, 32).toImage().toHICON();
        }
        data.hIcon = m_icon ? m_icon : ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        copyInto(data.szTip, QGuiApplication::applicationDisplayName());
        copyInto(data.szInfoTitle, title);
        copyInto(data.szInfo, body);
        data.dwInfoFlags = NIIF_INFO;
        const bool shown = m_added ? ::Shell_NotifyIconW(NIM_MODIFY, &data) : ::Shell_NotifyIconW(NIM_ADD, &data);
        if (!shown)
            return false;
        if (!m_added) {
            data.uVersion = NOTIFYICON_VERSION_4; // the clicks come as NIN_* events
            ::Shell_NotifyIconW(NIM_SETVERSION, &data);
        }
        m_added = true;
        m_owner = owner;
        m_run = run;
        return true;
    }

    // A notifier going away takes its action with it.
    void forget(const void *owner)
    {
        if (m_owner != owner)
            return;
        m_run = nullptr;
        m_owner = nullptr;
        remove();
    }

    // What the notification area tells of the notice (public for tests).
    void onEvent(UINT event)
    {
        switch (event) {
        case NIN_BALLOONUSERCLICK:
        case NIN_SELECT:
        case NIN_KEYSELECT: {
            const std::function<void()> run = m_run;
            m_run = nullptr;
            m_owner = nullptr;
            remove();
            if (run)
                run();
            break;
        }
        case NIN_BALLOONTIMEOUT:
            m_run = nullptr;
            m_owner = nullptr;
            remove();
            break;
        default: break;
        }
    }

private:
    TrayNotice()
    {
        // No icon is left behind in the notification area at exit.
        qAddPostRoutine([] { TrayNotice::instance().remove(); });
    }

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kNoticeMessage) {
            instance().onEvent(LOWORD(lParam));
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window()
    {
        if (m_window)
            return m_window;
        const HINSTANCE module = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &TrayNotice::windowProc;
        windowClass.hInstance = module;
        windowClass.lpszClassName = L"KestrovidNotice";
        ::RegisterClassExW(&windowClass); // fails harmlessly when it is registered already
        m_window = ::CreateWindowExW(0, L"KestrovidNotice", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
        return m_window;
    }

    NOTIFYICONDATAW iconData() const
    {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = m_window;
        data.uID = kNoticeId;
        return data;
    }

    void remove()
    {
        if (!m_added)
            return;
        NOTIFYICONDATAW data = iconData();
        ::Shell_NotifyIconW(NIM_DELETE, &data);
        m_added = false;
    }

    template<size_t N>
    static void copyInto(wchar_t (&field)[N], const QString &text)
    {
        const std::wstring wide = text.left(int(N) - 1).toStdWString();
        std::fill(std::begin(field), std::end(field), L'\0');
        std::copy(wide.begin(), wide.begin() + std::min(wide.size(), N - 1), field);
    }

    HWND m_window = nullptr;
    HICON m_icon = nullptr;
    bool m_added = false;
    const void *m_owner = nullptr;
    std::function<void()> m_run;
};

} // namespace
#endif

FreedesktopNotifier::FreedesktopNotifier(const QString &appName, const QString &iconName, const QString &desktopEntry)
    : m_appName(appName), m_iconName(iconName), m_desktopEntry(desktopEntry)
{
}

FreedesktopNotifier::~FreedesktopNotifier()
{
#ifdef Q_OS_WIN
    TrayNotice::instance().forget(this);
#endif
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
    // A notice from the notification area; a click on it runs the action.
    // It has no buttons, so the action's label is its last line.
    const bool withAction = !action.label.isEmpty() && action.run;
    return TrayNotice::instance().show(title, withAction ? body + QLatin1Char('\n') + action.label : body, this,
                                       withAction ? action.run : std::function<void()>());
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

#ifdef Q_OS_WIN
void FreedesktopNotifier::onTrayEvent(uint event)
{
    TrayNotice::instance().onEvent(event);
}
#endif
