#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Shows a short notice on the desktop (the end of a batch while the window
// is in the background). Replaceable, so that tests never reach the desktop.
class Notifier
{
public:
    virtual ~Notifier() = default;
    // Returns whether the notice was handed to the desktop. Without a
    // notification service nothing happens and nothing is shown instead.
    virtual bool notify(const QString &title, const QString &body) = 0;
};

// The freedesktop notification service (org.freedesktop.Notifications) on
// the session bus. The call is sent and not waited for: when no service
// answers, the bus's error reply is dropped.
class FreedesktopNotifier : public Notifier
{
public:
    explicit FreedesktopNotifier(const QString &appName = QStringLiteral("Kestrovid"),
                                 const QString &iconName = QString());
    bool notify(const QString &title, const QString &body) override;

    // The arguments of the Notify call for a notice (signature susssasa{sv}i).
    QVariantList notifyArguments(const QString &title, const QString &body) const;

private:
    QString m_appName;
    QString m_iconName;
};

// Remembers the notices asked for and shows nothing.
class RecordingNotifier : public Notifier
{
public:
    struct Notice
    {
        QString title;
        QString body;
    };
    bool notify(const QString &title, const QString &body) override
    {
        notices.append({title, body});
        return true;
    }
    QList<Notice> notices;
};
