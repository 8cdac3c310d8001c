// kestrovid-cli --journal: each finished file's report line appended and
// synced as it ends, and a run with the same journal taking up where the
// last one ended (even one killed outright); the real encoder.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <csignal>
#endif

using namespace testsupport;

class TestCliJournal : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_clip;

    QString program() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"); }
    QStringList environment() const
    {
        return {QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")};
    }
    ProgramResult cli(const QStringList &args) { return runProgram(program(), args, environment()); }

    // Fresh sources a.avi, b.avi, c.avi (in that order) in dir/src.
    QStringList sources(const QString &dir)
    {
        QStringList paths;
        QDir().mkpath(dir + QStringLiteral("/src"));
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            paths << dir + QStringLiteral("/src/") + QLatin1String(name);
            if (!QFile::copy(m_clip, paths.last()))
                return {};
        }
        return paths;
    }
    static QStringList lines(const QByteArray &data)
    {
        return QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(m_clip, 0.5, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                       QStringLiteral("mp3")},
                         QStringLiteral("96x64")));
    }

    // Killed with SIGKILL while the second of three files converts: the
    // journal holds the first file's line, whole; the next run skips that
    // file and converts the other two.
    void resumesAfterAHardKill()
    {
#ifdef _WIN32
        QSKIP("Linux only: a shell-script stand-in encoder and SIGKILL");
#else
        const QString dir = m_dir.filePath(QStringLiteral("kill"));
        const QStringList src = sources(dir);
        QCOMPARE(src.size(), 3);
        const QString out = dir + QStringLiteral("/out");
        const QString journal = dir + QStringLiteral("/state/journal.txt"); // its folder is made
        const QString pidFile = dir + QStringLiteral("/hang.pid");
        // The real encoder, except that the conversion of b.avi hangs until killed.
        const QString standIn = writeFakeEncoder(
            dir, QStringLiteral("case \"$*\" in *b.avi*-y*) echo $$ > '%1'; exec sleep 600;; esac\nexec '%2' \"$@\"")
                     .arg(pidFile, realEncoder()));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), m_dir.filePath(QStringLiteral("settings")));
        env.insert(QStringLiteral("KESTROVID_FFMPEG"), standIn);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), QStringList{QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--journal"),
                                       journal, QStringLiteral("--out"), out}
                               + src);
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 60000);
        // a.avi ended before b.avi started: its line is there already.
        const QStringList first = lines(readAll(journal));
        QCOMPARE(first.size(), 1);
        const QStringList a = first.at(0).split(QLatin1Char('\t'));
        QCOMPARE(a.value(0), QStringLiteral("Complete"));
        QCOMPARE(a.value(1), src.at(0));
        QVERIFY(probe(a.value(2)).ok);
        QVERIFY(readAll(journal).endsWith('\n'));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        const ProgramResult again = cli(QStringList{QStringLiteral("--journal"), journal, QStringLiteral("--out"), out} + src);
        QCOMPARE(again.exitCode, 0);
        const QStringList report = again.outLines();
        QCOMPARE(report.size(), 3);
        QCOMPARE(report.at(0), QStringLiteral("Skipped (done)\t%1\t%2").arg(src.at(0), a.value(2)));
        // b.avi's killed run left no name behind: it gets the plain one.
        for (int i = 1; i < 3; ++i) {
            const QStringList f = report.at(i).split(QLatin1Char('\t'));
            QCOMPARE(f.value(0), QStringLiteral("Complete"));
            QCOMPARE(f.value(1), src.at(i));
            QCOMPARE(QFileInfo(f.value(2)).completeBaseName(), QFileInfo(src.at(i)).completeBaseName());
        }
        // The journal: the first line, then the two new ones in the order they
        // ended; never the skipped file again.
        QStringList all = lines(readAll(journal));
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.takeFirst(), first.at(0));
        all.sort();
        QCOMPARE(all, report.mid(1));
        // A third run has nothing left to do and says so.
        const ProgramResult third = cli(QStringList{QStringLiteral("--journal"), journal, QStringLiteral("--out"), out} + src);
        QCOMPARE(third.exitCode, 0);
        for (const QString &line : third.outLines())
            QVERIFY2(line.startsWith(QStringLiteral("Skipped (done)\t")), qPrintable(line));
        QCOMPARE(lines(readAll(journal)).size(), 3);
#endif
    }

    // What counts as done: a Complete line whose output exists, and only the
    // last line of a source; a torn last line counts for nothing and the next
    // line starts a line of its own.
    void whatCountsAsDone()
    {
        const QString dir = m_dir.filePath(QStringLiteral("done"));
        const QStringList src = sources(dir);
        QCOMPARE(src.size(), 3);
        const QString out = dir + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(out));
        const QString kept = out + QStringLiteral("/kept.mp4");
        QVERIFY(QFile::copy(m_clip, kept));
        const QString journal = dir + QStringLiteral("/journal.txt");
        const QByteArray before = QStringLiteral("Complete\t%1\t%2\n"          // a: done
                                                 "Complete\t%3\t%4\n"          // b: its output is gone
                                                 "Complete\t%5\t%2\n"          // c: done, then failed again
                                                 "Error\t%5\t\n"
                                                 "Refused\t/elsewhere\\tname\t\n"
                                                 "Complete\t%3")               // torn
                                      .arg(reportField(src.at(0)), reportField(kept), reportField(src.at(1)),
                                           reportField(out + QStringLiteral("/gone.mp4")), reportField(src.at(2)))
                                      .toUtf8();
        QVERIFY(writeAll(journal, before));

        // A dry run says what a run would skip, and writes nothing.
        const ProgramResult dry = cli({QStringLiteral("--dry-run"), QStringLiteral("--journal"), journal,
                                       QStringLiteral("--out"), out, dir + QStringLiteral("/src")});
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(dry.outLines().value(0),
                 QStringLiteral("Skipped (done)\t%1\t%2\t").arg(reportField(src.at(0)), reportField(kept)));
        QVERIFY(dry.outLines().value(1).startsWith(QStringLiteral("Waiting Conversion\t") + reportField(src.at(1))));
        QCOMPARE(readAll(journal), before);
        const QString missing = dir + QStringLiteral("/none/journal.txt");
        QCOMPARE(cli({QStringLiteral("--dry-run"), QStringLiteral("--journal"), missing, src.at(0)}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(QFileInfo(missing).path()));

        const ProgramResult r = cli({QStringLiteral("--journal"), journal, QStringLiteral("--out"), out,
                                     dir + QStringLiteral("/src")});
        QCOMPARE(r.exitCode, 0);
        const QStringList report = r.outLines();
        QCOMPARE(report.size(), 3);
        QCOMPARE(report.at(0), QStringLiteral("Skipped (done)\t%1\t%2").arg(reportField(src.at(0)), reportField(kept)));
        QVERIFY2(report.at(1).startsWith(QStringLiteral("Complete\t") + reportField(src.at(1)) + QLatin1Char('\t')),
                 qPrintable(report.at(1)));
        QVERIFY2(report.at(2).startsWith(QStringLiteral("Complete\t") + reportField(src.at(2)) + QLatin1Char('\t')),
                 qPrintable(report.at(2)));
        const QByteArray after = readAll(journal);
        QVERIFY(after.startsWith(before + '\n'));
        QStringList added = lines(after.mid(before.size() + 1));
        added.sort();
        QCOMPARE(added, report.mid(1));
    }

    // A journal that cannot be opened stops the run before anything starts.
    void unopenableJournal()
    {
        const QString dir = m_dir.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/journal")));
        const ProgramResult r = cli({QStringLiteral("--journal"), dir + QStringLiteral("/journal"),
                                     QStringLiteral("--out"), dir + QStringLiteral("/out"), m_clip});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("journal")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/out")));
        QCOMPARE(cli({QStringLiteral("--journal="), m_clip}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliJournal)
#include "tst_cli_journal.moc"
