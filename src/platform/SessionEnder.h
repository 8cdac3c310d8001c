#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// Ends the user's session or switches the machine off. Replaceable, so that
// nothing but the real program can ever power a machine down.
//   mode 0: log off (forced)      mode 1: shut down (forced)
//   mode 2: restart (forced)      mode 8: power off (forced)
//   any other mode: nothing
class SessionEnder
{
public:
    virtual ~SessionEnder() = default;
    // Returns whether the request was handed to the system.
    virtual bool endSession(int mode) = 0;
};

// The platform's own service: logind over the system D-Bus on Linux,
// ExitWindowsEx on Windows. The request is sent and not waited for.
class SystemSessionEnder : public SessionEnder
{
public:
    bool endSession(int mode) override;

    struct LogindCall
    {
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
    };
    // The logind call that carries out a mode; none for a mode that does nothing.
    static std::optional<LogindCall> logindCall(int mode);
    // The ExitWindowsEx flags for a mode; 0 for a mode that does nothing.
    static unsigned exitWindowsFlags(int mode);
};

// Remembers the modes asked for and does nothing else.
class RecordingSessionEnder : public SessionEnder
{
public:
    bool endSession(int mode) override
    {
        modes.append(mode);
        return true;
    }
    QList<int> modes;
};
