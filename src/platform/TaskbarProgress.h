#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Shows the batch's progress on the program's task bar entry. Replaceable,
// so that tests never reach the desktop.
class TaskbarProgress
{
public:
    virtual ~TaskbarProgress() = default;
    // A fraction from 0 to 1 shows the bar; none hides it.
    virtual void setProgress(std::optional<double> fraction) = 0;
};

// The launcher entry signal many task bars read
// (com.canonical.Unity.LauncherEntry "Update") on the session bus, for the
// program's desktop entry. A signal needs no answer: nothing waits, and
// without a bus nothing happens.
class LauncherEntryProgress : public TaskbarProgress
{
public:
    explicit LauncherEntryProgress(const QString &desktopId = QStringLiteral("org.example.kestrovid.desktop"));
    void setProgress(std::optional<double> fraction) override;

    // "application://<desktop id>"
    QString appUri() const;
    // The signal's properties for a fraction: progress and progress-visible.
    static QVariantMap properties(std::optional<double> fraction);

private:
    QString m_desktopId;
};

// Remembers each change and shows nothing.
class RecordingTaskbarProgress : public TaskbarProgress
{
public:
    void setProgress(std::optional<double> fraction) override { changes.append(fraction); }
    QList<std::optional<double>> changes;
};
