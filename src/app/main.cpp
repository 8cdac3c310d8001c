#include "MessageBoxSink.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrovid"));
    QApplication::setOrganizationName(QStringLiteral("Holmbrake"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    frmMain window;
    MessageBoxSink messages(&window);
    ScopedMessageSink installed(&messages);
    window.show();
    return app.exec();
}
