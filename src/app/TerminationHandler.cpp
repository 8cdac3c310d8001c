// Closes the window in order when SIGTERM, SIGHUP or SIGINT arrives.
#include "TerminationHandler.h"

#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QWidget>

void installTerminationHandler(QWidget *window)
{
    auto *watcher = new TerminationSignals(window);
    QObject::connect(watcher, &TerminationSignals::received, window, [watcher, window] {
        // One orderly close is enough; later signals find nothing to do.
        watcher->disconnect(window);
        window->close();
        // Other top-level windows (help, a message box) do not keep the program.
        QCoreApplication::exit(0);
    });
}
