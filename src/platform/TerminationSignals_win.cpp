// Turns the console's Ctrl+C, Ctrl+Break and close (and the session's end,
// for a program with a console) into a Qt signal on the event loop.
#include "TerminationSignals.h"

#include <QMetaObject>

#include <csignal>
#include <mutex>

#include <qt_windows.h>

namespace {

// Process-wide because the console's handler reaches nothing else; the
// handler runs on a thread of its own that the system starts.
std::mutex g_lock;
TerminationSignals *g_object = nullptr;
// Set once the object is gone, that is once the program has ended in order.
HANDLE g_ended = nullptr;

int signalFor(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM; // the console closed, the user logged off, the system shuts down
    }
}

BOOL WINAPI onConsoleEvent(DWORD event)
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_object)
            return FALSE;
        TerminationSignals *object = g_object;
        const int number = signalFor(event);
        // Dropped if the object goes before the event loop gets to it.
        QMetaObject::invokeMethod(
            object, [object, number] { Q_EMIT object->received(number); }, Qt::QueuedConnection);
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The system ends the program as soon as this returns (or after a few
    // seconds): wait here for the orderly end.
    ::WaitForSingleObject(g_ended, 10000);
    return TRUE;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent, bool pauseToggle)
    : QObject(parent)
{
    Q_UNUSED(pauseToggle); // no pause signal on Windows
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_ended)
        g_ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_object || !g_ended || !::SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        qWarning("TerminationSignals: the console's events are already handled, or no handler");
        return;
    }
    ::ResetEvent(g_ended);
    g_object = this;
    m_active = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_active)
        return;
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    std::lock_guard<std::mutex> hold(g_lock);
    g_object = nullptr;
    ::SetEvent(g_ended);
}

void TerminationSignals::readPending()
{
}
