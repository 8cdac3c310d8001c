// The window on screens of several sizes and scales: at a scale that makes
// it larger than its screen the program's scale is lowered to the largest
// that fits; otherwise the scale stays, and at scale 1 the window is its
// exact size. It always lies wholly on its screen. Each screen is a child
// run of this program on the offscreen platform, set up from a file.
#include "CRegister.h"
#include "WindowFit.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The child: opens the window as main() does and prints
// "scale x y width height" (device pixels) and the logical size.
int childMain(int argc, char **argv, const QString &store)
{
    QApplication app(argc, argv);
    QScreen *screen = windowfit::openingScreen();
    windowfit::fitScale(frmMain::windowSize(), screen);
    frmMain window{StoreLocation(store)};
    windowfit::place(&window, screen);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    const qreal s = window.devicePixelRatioF();
    const QRect g = window.geometry();
    const QRect avail = screen->availableGeometry();
    std::printf("%.4f %d %d %d %d %d %d %d %d %d %d\n", s, qRound(g.x() * s), qRound(g.y() * s),
                qRound(g.width() * s), qRound(g.height() * s), g.width(), g.height(), avail.x(), avail.y(),
                avail.right(), avail.bottom());
    return 0;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void fittingScale_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<qreal>("current");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("fits at 1") << QSize(1024, 768) << 1.0 << 1.0;
        QTest::newRow("fits at 2") << QSize(3840, 2160) << 2.0 << 2.0;
        QTest::newRow("too tall at 2") << QSize(1600, 1000) << 2.0 << 1.733;
        QTest::newRow("too narrow at 1.5") << QSize(1000, 2000) << 1.5 << 1.373;
        QTest::newRow("exactly") << QSize(1456, 1154) << 2.0 << 2.0;
        QTest::newRow("small screen at 1") << QSize(640, 480) << 1.0 << 0.831;
    }

    void fittingScale()
    {
        QFETCH(QSize, available);
        QFETCH(qreal, current);
        QFETCH(qreal, expected);
        const qreal s = windowfit::fittingScale(QSize(728, 577), available, current);
        QVERIFY2(qAbs(s - expected) < 0.0005, qPrintable(QString::number(s)));
        QVERIFY(s == current || (728 * s <= available.width() && 577 * s <= available.height()));
    }

    void placement()
    {
        // Centred; never beyond the left or top edge of the area (a panel on top).
        QCOMPARE(windowfit::placement(QSize(728, 577), QRect(0, 0, 1024, 768)), QPoint(148, 95));
        QCOMPARE(windowfit::placement(QSize(728, 577), QRect(1600, 40, 1024, 728)), QPoint(1748, 115));
        QCOMPARE(windowfit::placement(QSize(728, 577), QRect(0, 30, 700, 500)), QPoint(0, 30));
    }

    void onScreens_data()
    {
        QTest::addColumn<QSize>("screen"); // device pixels
        QTest::addColumn<QString>("scaleFactor"); // QT_SCALE_FACTOR, empty: unset
        QTest::addColumn<qreal>("screenDpr");     // the platform's own scale
        QTest::addColumn<bool>("lowered");
        QTest::newRow("1600x1000, QT_SCALE_FACTOR=2") << QSize(1600, 1000) << "2" << 1.0 << true;
        QTest::newRow("1600x1000, screen at 2") << QSize(1600, 1000) << "" << 2.0 << true;
        QTest::newRow("3840x2160, QT_SCALE_FACTOR=2") << QSize(3840, 2160) << "2" << 1.0 << false;
        QTest::newRow("1024x768, scale 1") << QSize(1024, 768) << "" << 1.0 << false;
    }

    void onScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scaleFactor);
        QFETCH(qreal, screenDpr);
        QFETCH(bool, lowered);
        QVERIFY(m_dir.isValid());
        const QString config = QStringLiteral("screen-%1.json").arg(QTest::currentDataTag()).replace(' ', '_');
        QFile f(m_dir.filePath(config));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The offscreen platform takes the screen's size in its own pixels: device
        // pixels divided by its scale.
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"one\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2,"
                               " \"logicalDpi\": 96, \"dpr\": %3}]}")
                    .arg(qRound(screen.width() / screenDpr))
                    .arg(qRound(screen.height() / screenDpr))
                    .arg(screenDpr)
                    .toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Named from the child's working folder: a colon (a drive's) would end
        // the platform's argument.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        if (scaleFactor.isEmpty())
            env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        else
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(m_dir.path());
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), m_dir.filePath(QStringLiteral("store"))});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        QVERIFY2(child.exitCode() == 0, qPrintable(out + child.readAllStandardError()));
        const QStringList v = out.split(QLatin1Char(' '));
        QCOMPARE(v.size(), 11);
        const qreal scale = v[0].toDouble();
        const int x = v[1].toInt(), y = v[2].toInt(), w = v[3].toInt(), h = v[4].toInt();
        const qreal wanted = scaleFactor.isEmpty() ? screenDpr : scaleFactor.toDouble();
        // The window keeps its size in logical pixels, fixed.
        QCOMPARE(QSize(v[5].toInt(), v[6].toInt()), QSize(728, 577));
        if (lowered) {
            QVERIFY2(scale < wanted, qPrintable(out));
            // The largest that fits: a step more would not.
            QVERIFY2(728 * (scale + 0.01) > screen.width() || 577 * (scale + 0.01) > screen.height(), qPrintable(out));
        } else {
            QCOMPARE(scale, wanted);
        }
        if (scale == 1.0)
            QCOMPARE(QSize(w, h), QSize(728, 577)); // pixel-exact
        // Wholly on the screen, Convert buttons and all.
        QVERIFY2(x >= 0 && y >= 0 && x + w <= screen.width() && y + h <= screen.height(), qPrintable(out));
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return childMain(childArgc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestWindowFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_window_fit.moc"
