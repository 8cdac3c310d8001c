// How the window ends when told to by a signal, and what it refuses to
// start: SIGTERM, SIGHUP and SIGINT close it as the desktop would (the
// batch stops, nothing is left behind, the choices are saved), and a format
// that names no container never reaches the encoder.

#include "BatchConverter.h"
#include "CRegister.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "Settings.h"
#include "TerminationHandler.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#ifdef _WIN32
#include <qt_windows.h>
#else
#include <unistd.h>
#endif

namespace {

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString storedValue(const QString &storeFolder, const QString &name)
{
    CRegister reg{StoreLocation(storeFolder)};
    return reg.REGGetSetting(Settings::Hive, Settings::key(), name, QStringLiteral("<missing>"));
}

#ifdef _WIN32
// The process's own shown top-level window (not a dialog it owns), or null.
HWND shownWindowOf(qint64 pid)
{
    struct Search
    {
        DWORD pid;
        HWND found;
    } search{DWORD(pid), nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->pid || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
#else

// Whether the process has a handler of its own for the signal (the caught
// mask of /proc/<pid>/status).
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}
#endif

} // namespace

class tst_WindowEnding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void signalClosesAsTheDesktopDoes_data();
    void signalClosesAsTheDesktopDoes();
    void noContainerIsRefused();
    void programEndsInOrderOnSigterm();

private:
    QString freshFolder(const QString &name);
    void addClip(const QString &path);

    QTemporaryDir m_dir;
    QString m_longClip;
    WindowFixture m_fixture;
};

void tst_WindowEnding::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    m_longClip = m_dir.filePath(QStringLiteral("long clip.avi"));
    QVERIFY(testsupport::makeClip(m_longClip, 120.0,
                                  {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                   QStringLiteral("aac")},
                                  QStringLiteral("320x240")));
}

void tst_WindowEnding::cleanup()
{
    m_fixture.stop();
}

QString tst_WindowEnding::freshFolder(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QDir(path).removeRecursively();
    return QDir().mkpath(path) ? path : QString();
}

// Adds the clip through the adder and waits until its row is in and the
// probe helper has ended.
void tst_WindowEnding::addClip(const QString &path)
{
    frmMain *w = m_fixture.window.get();
    w->adder()->addChoice({path});
    QTRY_COMPARE_WITH_TIMEOUT(w->fileList()->rowCount(), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->adder()->isBusy(), 60000);
    QTRY_VERIFY(testsupport::childProcesses().isEmpty());
    QCOMPARE(w->fileList()->status(0), QStringLiteral("Waiting Conversion"));
}

void tst_WindowEnding::signalClosesAsTheDesktopDoes_data()
{
    QTest::addColumn<int>("signalNumber");
#ifdef _WIN32
    QSKIP("Linux only: termination signals (Windows has none; the desktop's close is tst_window_e2e's "
          "systemCloseDuringBatch)");
#else
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
#endif
}

void tst_WindowEnding::signalClosesAsTheDesktopDoes()
{
#ifndef _WIN32
    QFETCH(int, signalNumber);
    const QString store = freshFolder(QStringLiteral("store-%1").arg(signalNumber));
    const QString out = freshFolder(QStringLiteral("out-%1").arg(signalNumber));
    QVERIFY(m_fixture.start(store));
    frmMain *w = m_fixture.window.get();
    installTerminationHandler(w);

    w->findChild<QRadioButton *>(QStringLiteral("optOtherFolder"))->setChecked(true);
    w->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->setText(out);
    // Ticked: a batch ended by a signal must still never switch the machine off.
    w->findChild<QCheckBox *>(QStringLiteral("chkShutdown"))->setChecked(true);
    addClip(m_longClip);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("cmdConvert")), Qt::LeftButton);
    bool number = false;
    QTRY_VERIFY_WITH_TIMEOUT((w->fileList()->status(0).toInt(&number), number), 60000);
    const QList<qint64> encoders = testsupport::childProcesses();
    QVERIFY(!encoders.isEmpty());

    QCOMPARE(::kill(::getpid(), signalNumber), 0);
    QTRY_VERIFY(!w->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(encoders.cbegin(), encoders.cend(), testsupport::processAlive), 2000);
    QTRY_VERIFY(!w->isConverting());
    QCOMPARE(w->fileList()->status(0), QStringLiteral("Cancelled"));
    QCOMPARE(filesIn(out), QStringList());
    QCOMPARE(storedValue(store, QStringLiteral("txtOutPath")), out);
    QCOMPARE(storedValue(store, QStringLiteral("optOtherFolder")), QStringLiteral("True"));
    QVERIFY(m_fixture.ender->modes.isEmpty());
    QVERIFY2(m_fixture.sink->messages.isEmpty(), qPrintable(m_fixture.sink->texts().join(QLatin1Char('|'))));
#endif
}

void tst_WindowEnding::noContainerIsRefused()
{
    // Custom mode saved with no container: nothing names the output's type.
    const QString store = freshFolder(QStringLiteral("store-no-container"));
    const QString out = freshFolder(QStringLiteral("out-no-container"));
    {
        CRegister reg{StoreLocation(store)};
        QVERIFY(reg.REGSaveSetting(Settings::Hive, Settings::key(), QStringLiteral("optFormat"), QStringLiteral("1")));
        QVERIFY(reg.REGSaveSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbCustContainer"),
                                   QStringLiteral("-1")));
    }
    QVERIFY(m_fixture.start(store));
    frmMain *w = m_fixture.window.get();
    w->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->setText(out);
    addClip(m_longClip);
    if (QTest::currentTestFailed())
        return;

    for (const char *name : {"cmdConvert", "cmdConvertSelected"}) {
        m_fixture.sink->clear();
        w->fileList()->selectAll(true);
        auto *convert = w->findChild<QAbstractButton *>(QLatin1String(name));
        QTest::mouseClick(convert, Qt::LeftButton);
        QCOMPARE(m_fixture.sink->messages.size(), 1);
        QCOMPARE(m_fixture.sink->messages.at(0).first, MessageKind::Exclamation);
        QCOMPARE(m_fixture.sink->messages.at(0).second,
                 QStringLiteral("No output format is chosen, Please choose an output format in step 2"));
        QVERIFY(!w->isConverting());
        QVERIFY(convert->text() != QLatin1String("Stop"));
        QVERIFY(w->findChild<QAbstractButton *>(QStringLiteral("cmdAddFolder"))->isEnabled());
        QCOMPARE(w->fileList()->status(0), QStringLiteral("Waiting Conversion"));
        QVERIFY(testsupport::childProcesses().isEmpty());
        QCOMPARE(filesIn(out), QStringList());
    }
}

void tst_WindowEnding::programEndsInOrderOnSigterm()
{
    // The real program, a clip given on its command line: SIGTERM ends it
    // with 0 and its choices saved. On Windows the same is asked by a
    // WM_CLOSE to its window, as the task list's "End task" sends (a window
    // program there gets no console's keys), on the system's own platform.
    const QString store = freshFolder(QStringLiteral("store-program"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef _WIN32
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
#else
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
    env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), store);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid"), {m_longClip});
    QVERIFY(p.waitForStarted());
#ifdef _WIN32
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = shownWindowOf(p.processId())) || p.state() == QProcess::NotRunning, 60000);
    QCOMPARE(p.state(), QProcess::Running);
    QVERIFY(::PostMessageW(window, WM_CLOSE, 0, 0));
#else
    // Signalled only once its handler is in place.
    QTRY_VERIFY_WITH_TIMEOUT(catches(p.processId(), SIGTERM) || p.state() == QProcess::NotRunning, 30000);
    QCOMPARE(p.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
#endif
    QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(QDir(store).filePath(QStringLiteral("Kestrovid.ini"))));
    QCOMPARE(storedValue(store, QStringLiteral("optFormat")), QStringLiteral("0"));
}

QTEST_MAIN(tst_WindowEnding)
#include "tst_window_ending.moc"
