// The window with 10,000 rows: the time to add them through the window's own
// adder (the folder road), resident memory before and after, and the peak.
//
//   bench_many_rows [row count]
//   bench_many_rows --folder FOLDER     adds that folder's files instead
#include "FileAdder.h"
#include "FileListModel.h"
#include "Messages.h"
#include "TestSupport.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

// "VmRSS" or "VmHWM" of this process, in MB.
double statusMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

class QuietSink : public MessageSink
{
public:
    void showMessage(MessageKind, const QString &) override { ++count; }
    int count = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("KESTROVID_SETTINGS_DIR", tmp.filePath(QStringLiteral("settings")).toLocal8Bit());
    QApplication app(argc, argv);
    const bool given = argc > 2 && QByteArray(argv[1]) == "--folder";
    const int count = given ? 0 : argc > 1 ? atoi(argv[1]) : 10000;

    // One clip under many names: every row is a real, readable file.
    const QString dir = given ? QString::fromLocal8Bit(argv[2]) : tmp.filePath(QStringLiteral("rows"));
    if (!given) {
        QDir().mkpath(dir);
        const QString clip = tmp.filePath(QStringLiteral("clip.mp4"));
        if (!testsupport::makeClip(clip, 1.0, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")},
                                   QStringLiteral("160x120")))
            return 1;
        for (int i = 0; i < count; ++i) {
            const QString name =
                QDir(dir).filePath(QStringLiteral("holiday clip %1.mp4").arg(i, 5, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(clip).constData(), QFile::encodeName(name).constData()) != 0)
                return 1;
        }
    }

    QuietSink sink;
    ScopedMessageSink scoped(&sink);
    frmMain window;
    window.show();
    app.processEvents();
    const double before = statusMb("VmRSS:");

    QEventLoop loop;
    QObject::connect(window.adder(), &FileAdder::busyChanged, &loop, [&](bool busy) {
        if (!busy)
            loop.quit();
    });
    QElapsedTimer t;
    t.start();
    window.adder()->addFolder(dir);
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    app.processEvents();

    std::printf("%.1f ms: rows %d (messages %d) added\n", ms, window.fileList()->rowCount(), sink.count);
    std::printf("resident: %.1f MB with the empty window, %.1f MB with the rows, peak %.1f MB (limit 120 MB)\n",
                before, statusMb("VmRSS:"), statusMb("VmHWM:"));
    return 0;
}
