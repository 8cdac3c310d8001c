// kestrovid-cli --watch: a file copied in slowly is converted once it has
// stopped growing, exactly once; its output inside the watched folder,
// hidden files and other types are never taken; the folder removed and made
// again is waited for; with --journal a restart converts nothing twice.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include <qt_windows.h>
#else
#include <csignal>
#endif

using namespace testsupport;

class TestCliWatch : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_clip;

    // Starts watching `in` recursively, the output folder inside it. Its
    // standard output and error go into the files name.out and name.err,
    // read as they grow: under Wine a pipe between two programs now and then
    // drops what the watch writes once the first file is done (its writes
    // succeed, the journal has the file, the lines never reach the pipe's
    // reader); written into a file they arrive.
    void startWatch(QProcess &p, const QString &in, const QString &journal, const QString &name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), m_dir.filePath(QStringLiteral("settings")));
        env.insert(QStringLiteral("KESTROVID_WATCH_STABLE_MS"), QStringLiteral("1500"));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(m_dir.filePath(name + QStringLiteral(".out")));
        p.setStandardErrorFile(m_dir.filePath(name + QStringLiteral(".err")));
#ifdef _WIN32
        // A console of its own, as from a command prompt: Ctrl+C there ends the watch.
        p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
            args->flags = (args->flags & ~CREATE_NO_WINDOW) | CREATE_NEW_CONSOLE;
        });
#endif
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"),
                {QStringLiteral("--watch"), in, QStringLiteral("--recursive"), QStringLiteral("--out"),
                 in + QStringLiteral("/out"), QStringLiteral("--journal"), journal});
    }
    // Ends the watch in order as a user does: SIGTERM, or Ctrl+C in its console on Windows.
    static void endWatch(QProcess &p)
    {
#ifdef _WIN32
        QProcess key;
        key.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kv_console_ctrl"),
                  {QString::number(p.processId()), QStringLiteral("c")});
        QVERIFY(key.waitForFinished(30000));
        QVERIFY2(key.exitCode() == 0, key.readAllStandardError().constData());
#else
        QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
#endif
    }
    // What the watch called name has written so far to standard output (out) or error.
    QString written(const QString &name, const char *stream) const
    {
        QFile f(m_dir.filePath(name + QLatin1Char('.') + QLatin1String(stream)));
        return f.open(QIODevice::ReadOnly) ? consoleText(f.readAll()) : QString();
    }
    // Writes the clip at path in pieces, a pause between them, as a slow copy does.
    void copySlowly(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const qsizetype piece = m_clip.size() / 5 + 1;
        for (qsizetype at = 0; at < m_clip.size(); at += piece) {
            QCOMPARE(f.write(m_clip.mid(at, piece)), qMin(piece, m_clip.size() - at));
            QTest::qWait(250);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString clip = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(clip, 1, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                   QStringLiteral("mp3")},
                         QStringLiteral("160x120")));
        QFile f(clip);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_clip = f.readAll();
    }

    void watchedFolder()
    {
        const QString in = m_dir.filePath(QStringLiteral("in"));
        const QString journal = m_dir.filePath(QStringLiteral("watch.journal"));
        QVERIFY(QDir().mkpath(in));
        QProcess p;
        startWatch(p, in, journal, QStringLiteral("first"));
        QVERIFY(p.waitForStarted());
        const auto end = qScopeGuard([&p] {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(10000);
            }
        });
        auto lines = [this] {
            return written(QStringLiteral("first"), "out").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // All it said, for a failure's message.
        auto said = [this] {
            return (written(QStringLiteral("first"), "out") + written(QStringLiteral("first"), "err")).toLocal8Bit();
        };

        copySlowly(in + QStringLiteral("/slow.avi"));
        QFile::copy(m_dir.filePath(QStringLiteral("clip.avi")), in + QStringLiteral("/.partial.avi"));
        QFile notes(in + QStringLiteral("/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("words\n");
        notes.close();
        QTRY_VERIFY2_WITH_TIMEOUT(lines().size() == 1, said().constData(), 60000);
        const QString slowOut = in + QStringLiteral("/out/slow.mp4");
        QCOMPARE(lines().at(0),
                 QStringLiteral("Complete\t%1\t%2").arg(reportField(in + QStringLiteral("/slow.avi")), reportField(slowOut)));
        QVERIFY(probe(slowOut).ok); // the whole file, not the first pieces of it
        // Its output lies inside the watched folder: never taken.
        QTest::qWait(4000);
        QCOMPARE(lines().size(), 1);

#ifdef _WIN32
        // Under Wine a folder removed while a change notice is held on it
        // stays while the watch runs (a plain QFileSystemWatcher keeps it
        // too, even once the path is taken off it), so the folder's going
        // and coming back is tested on Linux; here its files go.
        QVERIFY(QFile::remove(in + QStringLiteral("/slow.avi")));
        QVERIFY(QFile::remove(slowOut));
        QVERIFY(QFile::remove(in + QStringLiteral("/notes.txt")));
        QVERIFY(QFile::remove(in + QStringLiteral("/.partial.avi")));
#else
        // The folder goes and comes back: what is in it then is new.
        QVERIFY(QDir(in).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(written(QStringLiteral("first"), "err").contains(QLatin1String("gone")) || !QFileInfo::exists(in),
                                 10000);
        QTest::qWait(2500);
        QVERIFY(QDir().mkpath(in));
#endif
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("clip.avi")), in + QStringLiteral("/again.avi")));
        QTRY_VERIFY2_WITH_TIMEOUT(lines().size() == 2, said().constData(), 60000);
        QVERIFY2(lines().at(1).startsWith(QStringLiteral("Complete\t") + reportField(in + QStringLiteral("/again.avi"))
                                          + QLatin1Char('\t')),
                 qPrintable(lines().at(1)));
        endWatch(p);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(lines().size(), 2); // nothing more at the end

        // A restart with the journal: what it converted is not converted again.
        QProcess again;
        startWatch(again, in, journal, QStringLiteral("again"));
        QVERIFY(again.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(written(QStringLiteral("again"), "out").contains(QLatin1Char('\n')), 30000);
        QTest::qWait(3000);
        QCOMPARE(written(QStringLiteral("again"), "out").split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("Skipped (done)\t%1\t%2").arg(reportField(in + QStringLiteral("/again.avi")),
                                                                         reportField(in + QStringLiteral("/out/again.mp4")))});
        endWatch(again);
        QVERIFY(again.waitForFinished(20000));
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(QDir(in + QStringLiteral("/out")).entryList(QDir::Files), QStringList{QStringLiteral("again.mp4")});
    }
};

QTEST_GUILESS_MAIN(TestCliWatch)
#include "tst_cli_watch.moc"
