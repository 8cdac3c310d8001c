// main() of the window program.
#include "ChildLifetime.h"
#include "MessageBoxSink.h"
#include "MuxerName.h"
#include "ProductPicture.h"
#include "Startup.h"
#include "TerminationHandler.h"
#include "Translations.h"
#include "WindowFit.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);

    switch (startup::requestOf(rawArgs)) {
    case startup::Request::Help:
        std::fputs(qPrintable(startup::usageText()), stdout);
        return 0;
    case startup::Request::Version:
        std::printf("kestrovid %d.%d.0.%d\n", KESTROVID_VERSION_MAJOR, KESTROVID_VERSION_MINOR,
                    KESTROVID_VERSION_PATCH);
        return 0;
    case startup::Request::Run:
        break;
    }

    // Without a display Qt would abort with advice that does not help; say
    // what does instead. Checked before QApplication exists, so the folder
    // of the executable comes from argv[0] (made absolute through PATH).
    if (!startup::displayAvailable(QProcessEnvironment::systemEnvironment(), rawArgs)) {
        QString self = QString::fromLocal8Bit(argv[0]);
        if (!self.contains(QLatin1Char('/')))
            self = QStandardPaths::findExecutable(self);
        std::fputs(qPrintable(startup::noDisplayText(QFileInfo(self).canonicalPath())), stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrovid"));
    QApplication::setOrganizationName(QStringLiteral("Holmbrake"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(KESTROVID_VERSION_MAJOR)
                                            .arg(KESTROVID_VERSION_MINOR)
                                            .arg(KESTROVID_VERSION_PATCH));
    // The window in the user's language (English: the texts as they stand).
    translations::install(&app);
    QApplication::setWindowIcon(productIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kestrovid"));

    // The first conversion names its muxer: libavformat loads meanwhile, not
    // on the window's thread when Convert is pressed.
    preloadMuxerNames();

    // Installed before the window is built: the catalog loaders may have
    // something to say during start-up.
    MessageBoxSink messages;
    ScopedMessageSink installed(&messages);

    // A window larger than its screen at the desktop's scale gets the largest
    // scale that fits, and opens wholly on that screen.
    QScreen *screen = windowfit::openingScreen();
    windowfit::fitScale(frmMain::windowSize(), screen);
    frmMain window;
    windowfit::place(&window, screen);
    messages.setOwner(&window);
    // SIGTERM, SIGHUP and SIGINT close the window as the desktop would.
    installTerminationHandler(&window);
    // Encoders and helpers run in groups of their own; Ctrl+Z in a terminal
    // is passed on to them by hand, and their orphans are reaped here.
    superviseChildren();
    window.show();

    // Files and folders named on the command line (the desktop's "Open
    // With" passes them too) join the list as if dropped on it; folders
    // follow the saved "Include sub-folders" choice.
    QStringList unknown;
    startup::addStartupPaths(window.adder(), app.arguments().mid(1), QDir::currentPath(),
                             window.folderListingOptions(), &unknown);
    for (const QString &option : unknown)
        std::fprintf(stderr, "kestrovid: unknown option %s ignored (try --help)\n", qPrintable(option));
    return app.exec();
}
