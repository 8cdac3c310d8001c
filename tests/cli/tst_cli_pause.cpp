// kestrovid-cli's pause: SIGUSR1 pauses every encoder and lets them go on,
// and a pause survives Ctrl+Z and fg (the program's own stop and continue).
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

using namespace testsupport;

// Runs the command-line program with a shell-script encoder and steers both with signals, reading
// their process states to see who is stopped. Two files tie the test to the script: the script
// writes its process id into one, and loops until the other appears, so the conversion cannot end
// before the test allows it. The steps depend on their order: pause, stop the whole process group,
// continue it, resume, and only then let the encoder finish.
class TestCliPause : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void pauseSurvivesStopAndContinue()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGUSR1, Ctrl+Z (SIGTSTP) and fg (SIGCONT) have no Windows form; "
              "the encoder's suspension there is tested in tst_batch_pause and tst_windows");
#else
        QVERIFY(m_dir.isValid());
        const QString src = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(src, 0.5, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                    QStringLiteral("mp3")},
                         QStringLiteral("96x64")));
        const QString pidFile = m_dir.filePath(QStringLiteral("encoder.pid"));
        const QString go = m_dir.filePath(QStringLiteral("go"));
        // Reports progress until the test lets it finish, then writes its output.
        const QString standIn = writeFakeEncoder(
            m_dir.path(), QStringLiteral("for a; do last=$a; done\n"
                                         "case \"$*\" in *-y*) ;; *) exit 0;; esac\n"
                                         "echo $$ > '%1'\n"
                                         "while [ ! -e '%2' ]; do printf 'time=00:00:00.20 x\\r' >&2; sleep 0.1; done\n"
                                         "printf data > \"$last\"\nexit 0")
                              .arg(pidFile, go));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), m_dir.filePath(QStringLiteral("settings")));
        env.insert(QStringLiteral("KESTROVID_FFMPEG"), standIn);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        // The child's process id becomes its group id too, so a negative id given to kill()
        // reaches the group without stopping the test itself.
        p.setChildProcessModifier([] { ::setpgid(0, 0); }); // a job of its own, as a shell makes it
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"),
                {QStringLiteral("--out"), m_dir.filePath(QStringLiteral("out")), src});
        QVERIFY(p.waitForStarted());
        // Runs on a failed check's early return as well. SIGCONT comes first because a stopped
        // process does not act on SIGTERM until it is continued.
        const auto end = qScopeGuard([&p] {
            ::kill(-pid_t(p.processId()), SIGCONT);
            if (p.state() != QProcess::NotRunning) {
                ::kill(pid_t(p.processId()), SIGTERM);
                p.waitForFinished(20000);
            }
        });
        // The script writes this file only when called with -y; other calls exit at once and leave
        // no id.
        const qint64 encoder = waitForPidFile(pidFile, 30000);
        QVERIFY(encoder > 0);
        const pid_t job = pid_t(p.processId());

        ::kill(job, SIGUSR1); // pause
        // 'T' is the state of a stopped process.
        QTRY_COMPARE_WITH_TIMEOUT(processState(encoder), 'T', 10000);
        ::kill(-job, SIGTSTP); // Ctrl+Z
        QTRY_COMPARE_WITH_TIMEOUT(processState(job), 'T', 10000);
        ::kill(-job, SIGCONT); // fg
        QTRY_VERIFY_WITH_TIMEOUT(processState(job) != 'T', 10000);
        // Checking straight after SIGCONT could pass before a wrongly resumed encoder had changed
        // state.
        QTest::qWait(300); // the program runs again; its paused encoder must not
        QCOMPARE(processState(encoder), 'T');

        ::kill(job, SIGUSR1); // resume
        QTRY_VERIFY_WITH_TIMEOUT(processState(encoder) != 'T', 10000);
        // Creating the file ends the script's loop; a stopped script would not notice it.
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(QStringLiteral("Complete\t") + src), qPrintable(out));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // Nothing need precede "paused", so it may open the output.
        QVERIFY2(err.contains(QStringLiteral("\npaused\n")) || err.startsWith(QStringLiteral("paused\n")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("\nresumed\n")), qPrintable(err));
#endif
    }
};

QTEST_GUILESS_MAIN(TestCliPause)
#include "tst_cli_pause.moc"
