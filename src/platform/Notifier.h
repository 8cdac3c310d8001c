#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// Shows a short notice on the desktop (the end of a batch while the window
// is in the background). Replaceable, so that tests never reach the desktop.
class Notifier
{
public:
    // What a click on the notice does: its label ("Open output folder") and
    // the work. No label: the notice only informs.
    struct Action
    {
        QString label;
        std::function<void()> run;
    };

    virtual ~Notifier() = default;
    // Returns whether the notice was handed to the desktop. Without a
    // notification service nothing happens and nothing is shown instead.
    virtual bool notify(const QString &title, const QString &body, const Action &action = {}) = 0;
};

// The freedesktop notification service (org.freedesktop.Notifications) on
// the session bus; on Windows a notice from the notification area, whose
// click runs the action. The call is sent and not waited for: when no service
// answers, the bus's error reply is dropped. A notice with an action offers
// it as the "default" one (a click on the notice) and runs it when the
// service says it was invoked.
class FreedesktopNotifier : public QObject, public Notifier
{
    Q_OBJECT
public:
    // desktopEntry: the program's desktop entry without ".desktop", so that
    // the desktop groups the notice with the program.
    explicit FreedesktopNotifier(const QString &appName = QStringLiteral("Kestrovid"),
                                 const QString &iconName = QString(),
                                 const QString &desktopEntry = QStringLiteral("org.example.kestrovid"));
    ~FreedesktopNotifier() override;
    bool notify(const QString &title, const QString &body, const Action &action = {}) override;

    // The arguments of the Notify call for a notice (signature susssasa{sv}i).
    QVariantList notifyArguments(const QString &title, const QString &body, const QString &actionLabel = QString()) const;

    // The service's signals (public for tests).
    Q_SLOT void onActionInvoked(uint id, const QString &actionKey);
    Q_SLOT void onNotificationClosed(uint id, uint reason);
#ifdef Q_OS_WIN
    // What the notification area says of the notice (NIN_BALLOONUSERCLICK...;
    // public for tests).
    void onTrayEvent(uint event);
#endif

private:
    QString m_appName;
    QString m_iconName;
    QString m_desktopEntry;
    bool m_listening = false;
    QHash<uint, std::function<void()>> m_actions; // notices shown with an action, by id
};

// Remembers the notices asked for and shows nothing.
class RecordingNotifier : public Notifier
{
public:
    struct Notice
    {
        QString title;
        QString body;
        Action action;
    };
    bool notify(const QString &title, const QString &body, const Action &action = {}) override
    {
        notices.append({title, body, action});
        return true;
    }
    QList<Notice> notices;
};
