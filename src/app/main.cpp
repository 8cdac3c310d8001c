#include "MessageBoxSink.h"
#include "ProductPicture.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrovid"));
    QApplication::setOrganizationName(QStringLiteral("Holmbrake"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(KESTROVID_VERSION_MAJOR)
                                            .arg(KESTROVID_VERSION_MINOR)
                                            .arg(KESTROVID_VERSION_PATCH));
    QApplication::setWindowIcon(productIcon());

    // Installed before the window is built: the catalog loaders may have
    // something to say during start-up.
    MessageBoxSink messages;
    ScopedMessageSink installed(&messages);

    frmMain window;
    messages.setOwner(&window);
    window.show();
    return app.exec();
}
