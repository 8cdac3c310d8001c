// Where the programs find their files, and what the window program settles
// before its window exists.

#include "DataPaths.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Parent folders are made first because opening a QFile for writing creates the file but no
// folders. If mkpath() fails, the open fails too and the caller gets false. An existing file is
// emptied.
bool writeFile(const QString &path, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // presets.xml gets this shell text as well, so a data folder must be recognised by the file
    // being there, not by its content.
    f.write("#!/bin/sh\n");
    f.close();
    // The execute bit is added to the permissions the file already has, so reading and writing
    // stay possible. Without the flag the file is left unable to run, which helperOrder() relies
    // on.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return true;
}

} // namespace

// Qt Test calls init() before every test function and again before every row of a data-driven one,
// so nothing written by one test is seen by the next.
class tst_Startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void dataFolderOrder();
    void helperOrder();
    void encoderBesideExecutable();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row.
    void displayAvailable_data();
    void displayAvailable();
    void requests_data();
    void requests();
    void noDisplayText();

private:
    // A fresh install-like tree for each test: <root>/usr/bin.
    std::unique_ptr<QTemporaryDir> m_root;
    // Both are absolute paths inside m_root and go stale as soon as init() replaces it.
    QString m_usr;
    QString m_bin;
};

void tst_Startup::init()
{
    // The new folder is made before the assignment destroys the old one, which deletes its tree
    // from disk.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_usr = m_root->filePath(QStringLiteral("usr"));
    m_bin = m_usr + QStringLiteral("/bin");
    // share/ and libexec/ are left out on purpose: each test starts without them, and writeFile()
    // makes them when a step needs them.
    QVERIFY(QDir().mkpath(m_bin));
}

// Beside the executable first (build tree, portable copy), then the install.
void tst_Startup::dataFolderOrder()
{
#ifdef Q_OS_WIN
    QSKIP("Linux only: the share/ and libexec/ install layout (on Windows everything is in one folder)");
#endif
    // The steps below depend on their order: the share copy is added while bin is empty, so it is
    // found, then the bin copy is added and wins although the share copy is still there.
    const QString &bin = m_bin;
    const QString share = m_usr + QStringLiteral("/share/kestrovid");

    // List comparison respects order, so this pins bin before share. Neither holds a data file
    // yet, so the list names candidates rather than finds.
    QCOMPARE(datapaths::dataFolders(bin), QStringList({bin, share}));
    QCOMPARE(datapaths::dataFolder(bin), bin); // nothing anywhere: reported beside the program

    QVERIFY(writeFile(share + QStringLiteral("/presets.xml")));
    QCOMPARE(datapaths::dataFolder(bin), share);

    QVERIFY(writeFile(bin + QStringLiteral("/presets.xml")));
    QCOMPARE(datapaths::dataFolder(bin), bin);

    // The running test lies in the build's bin/, beside the catalogs.
    QCOMPARE(datapaths::dataFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(datapaths::dataFile(QStringLiteral("Help.html")),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Help.html"));
}

// Same search order as for the data, but a candidate must also be executable to count.
void tst_Startup::helperOrder()
{
#ifdef Q_OS_WIN
    QSKIP("Linux only: the share/ and libexec/ install layout (on Windows everything is in one folder)");
#endif
    const QString &bin = m_bin;
    const QString libexec = m_usr + QStringLiteral("/libexec/kestrovid");
    const QString name = QStringLiteral("kestrovid-probe");

    // Neither: the path beside the program, so starting it fails plainly.
    QCOMPARE(datapaths::helperProgram(bin, name), bin + QLatin1Char('/') + name);

    // A file that is not a program does not count.
    QVERIFY(writeFile(libexec + QLatin1Char('/') + name, false));
    QCOMPARE(datapaths::helperProgram(bin, name), bin + QLatin1Char('/') + name);
    // Removing the plain file lets the next step start from nothing, so the execute bit is the one
    // difference between the two cases.
    QVERIFY(QFile::remove(libexec + QLatin1Char('/') + name));

    QVERIFY(writeFile(libexec + QLatin1Char('/') + name, true));
    QCOMPARE(datapaths::helperProgram(bin, name), libexec + QLatin1Char('/') + name);

    QVERIFY(writeFile(bin + QLatin1Char('/') + name, true));
    // The libexec copy still exists here, so this shows precedence and not just a find.
    QCOMPARE(datapaths::helperProgram(bin, name), bin + QLatin1Char('/') + name);
}

void tst_Startup::encoderBesideExecutable()
{
#ifdef Q_OS_WIN
    QSKIP("Linux only: the test programs run beside no encoder there; on Windows ffmpeg.exe is deployed beside them");
#endif
    // No encoder lies in the build's bin/.
    QVERIFY(datapaths::programBesideExecutable(QStringLiteral("ffmpeg")).isEmpty());
    // The test program itself does.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The test's own file is sure to exist and be executable, so it serves as the found case: a
    // full path comes back, where a miss gives an empty string.
    QCOMPARE(datapaths::programBesideExecutable(self), QCoreApplication::applicationFilePath());
}

void tst_Startup::displayAvailable_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("available");

    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    QTest::newRow("X11") << QStringList{"DISPLAY=:0"} << QStringList{} << true;
    QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList{} << true;
    // A variable that is set but empty counts as not set.
    QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << QStringList{} << false;
    QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{} << true;
    QTest::newRow("minimal") << QStringList{"QT_QPA_PLATFORM=minimal"} << QStringList{} << true;
    // The text after the colon is options for the platform plugin; the name to judge is just
    // "vnc", which needs no display.
    QTest::newRow("vnc with options") << QStringList{"QT_QPA_PLATFORM=vnc:size=800x600"} << QStringList{} << true;
    // The chosen platform must match the display: a Wayland socket is no use to xcb, and in the
    // row "wayland without" DISPLAY is no use to wayland.
    QTest::newRow("xcb without X11") << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w"} << QStringList{} << false;
    QTest::newRow("xcb with X11") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"} << QStringList{} << true;
    QTest::newRow("wayland without") << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:1"} << QStringList{} << false;
    // One usable entry is enough: wayland fails for want of WAYLAND_DISPLAY, then xcb succeeds
    // through DISPLAY.
    QTest::newRow("fallback list") << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:1"} << QStringList{} << true;
    QTest::newRow("-platform offscreen") << QStringList{} << QStringList{"-platform", "offscreen"} << true;
    // The variable alone would give true, as the "offscreen" row shows, so false proves that the
    // argument replaced it.
    QTest::newRow("-platform wins") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{"-platform", "xcb"}
                                    << false;
    QTest::newRow("-display") << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{"-display", ":2"} << true;
    // After "--" the arguments are file names, so this row equals "nothing".
    QTest::newRow("a file named -platform") << QStringList{} << QStringList{"--", "-platform", "offscreen"} << false;
}

void tst_Startup::displayAvailable()
{
#ifdef Q_OS_WIN
    QSKIP("Linux only: the X11 and Wayland display check (Windows always has its desktop)");
#endif
    QFETCH(QStringList, env);
    QFETCH(QStringList, args);
    QFETCH(bool, available);
    // Starts empty instead of copying the process environment, so the desktop the test runs on
    // cannot change a result.
    QProcessEnvironment e;
    // Splits at the first equals sign only: "QT_QPA_PLATFORM=vnc:size=800x600" gives the value
    // "vnc:size=800x600", and "DISPLAY=" gives an empty value.
    for (const QString &pair : env)
        e.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QCOMPARE(startup::displayAvailable(e, args), available);
}

void tst_Startup::requests_data()
{
    QTest::addColumn<QStringList>("args");
    // The enum travels as an int, so rows and comparison both cast; the type streamed into a row
    // must match its column.
    QTest::addColumn<int>("request");
    QTest::newRow("files") << QStringList{"a.avi", "b"} << int(startup::Request::Run);
    QTest::newRow("--help") << QStringList{"a.avi", "--help"} << int(startup::Request::Help);
    QTest::newRow("-h") << QStringList{"-h"} << int(startup::Request::Help);
    QTest::newRow("--version") << QStringList{"--version"} << int(startup::Request::Version);
    QTest::newRow("after --") << QStringList{"--", "--help"} << int(startup::Request::Run);
}

void tst_Startup::requests()
{
    QFETCH(QStringList, args);
    QFETCH(int, request);
    QCOMPARE(int(startup::requestOf(args)), request);
}

void tst_Startup::noDisplayText()
{
    const QString &bin = m_bin;

    // Installed (no run.sh above): the programs by their full paths.
    QString text = startup::noDisplayText(bin);
    QVERIFY(text.contains(QStringLiteral("`xvfb-run %1/kestrovid`").arg(bin)));
    QVERIFY(text.contains(QStringLiteral("`%1/kestrovid-cli`").arg(bin)));

    // A source tree's build: as run.sh says it.
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("run.sh"))));
    // run.sh lies two levels above bin, so the lookup has to climb from usr/bin to the root. The
    // same call now answers differently, so the text must be worked out anew.
    text = startup::noDisplayText(bin);
    QVERIFY(text.contains(QStringLiteral("`xvfb-run ./run.sh`")));
    QVERIFY(text.contains(QStringLiteral("`usr/bin/kestrovid-cli`"))); // relative to the tree
    QVERIFY(text.contains(QStringLiteral("needs a desktop session")));
}

// The guiless main creates a QCoreApplication, which applicationDirPath() needs, and so the test
// itself runs without a display.
QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
