// kestrovid-cli for a batch spread over machines: --from-list reading the
// report's escapes, journal folders (--journal DIR/) skipping what any shard
// finished, an empty share, and --report / --missing merging the journals;
// the real encoder.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Drives the program through lists, journal folders and reports, and checks its exit code, its
// report lines on standard output and its messages on standard error. Each test works in a folder
// of its own below one temporary folder, filled either with copies of a shared clip or with
// journals written by hand. The first kind starts real runs and reads the journals they leave; the
// second fixes the journal text so that merging can be checked without converting anything. Report
// lines are tab-separated as status, source and output, with the paths escaped.
class TestCliReport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set by initTestCase(), then only read as the source of copies.
    QString m_clip;

    QString program() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"); }
    QStringList environment() const
    {
        // Points the settings into the temporary folder, shared by the runs of this class.
        return {QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")};
    }
    ProgramResult cli(const QStringList &args) { return runProgram(program(), args, environment()); }
    // With the file on standard input.
    ProgramResult cliWithInput(const QStringList &args, const QString &input)
    {
        return runProgram(program(), args, environment(), 120000, input);
    }
    // Copies of the clip under dir, by relative name.
    bool clips(const QString &dir, const QStringList &names)
    {
        for (const QString &name : names) {
            const QString path = QDir(dir).filePath(name);
            // The parent folder is made first, so a name such as "in/one.avi" works. QFile::copy
            // does not overwrite, so a name already present under dir makes this return false,
            // with the earlier copies left in place.
            if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::copy(m_clip, path))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Encoded once and copied from then on. If a check fails here, Qt Test runs none of the
        // test functions, so they can rely on the clip.
        m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(m_clip, 0.3, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                       QStringLiteral("mp3")},
                         QStringLiteral("96x64")));
    }

    // Names with a tab, a line end and a backslash come back from their
    // escaped form, from a plain list, whole report lines or standard input.
    void fromListReadsTheEscapes()
    {
        const QString dir = m_dir.filePath(QStringLiteral("list"));
#ifdef _WIN32
        // Windows refuses tabs and line ends in names; there the backslashes
        // between the folders are escaped too, and "back\\" is a folder.
        const QStringList names{QStringLiteral("tab here.avi"), QStringLiteral("line end.avi"),
                                QStringLiteral("back\\slash.avi"), QStringLiteral("plain.avi")};
#else
        const QStringList names{QStringLiteral("tab\there.avi"), QStringLiteral("line\nend.avi"),
                                QStringLiteral("back\\slash.avi"), QStringLiteral("plain.avi")};
#endif
        QVERIFY(clips(dir, names));
        // Backslashes must be doubled first. In the other order a tab would become \t and its new
        // backslash would then be doubled to \\t, which reads back as a backslash and a letter t.
        auto escaped = [&](const QString &name) {
            QString e = shown(QDir(dir).filePath(name));
            return e.replace(QLatin1String("\\"), QLatin1String("\\\\"))
                .replace(QLatin1String("\t"), QLatin1String("\\t"))
                .replace(QLatin1String("\n"), QLatin1String("\\n"))
                .toUtf8();
        };
        // A plain line, a whole report line, CR LF line ends and an empty line.
        const QByteArray list = escaped(names[0]) + "\r\n" + "Error\t" + escaped(names[1]) + "\t\n\n" + escaped(names[2])
                                + "\n" + escaped(names[3]);
        const QString listFile = dir + QStringLiteral("/todo.txt");
        QVERIFY(writeAll(listFile, list));
        // A dry run leaves the output folder unmade, and the check after the broken list depends
        // on that.
        const QStringList dry{QStringLiteral("--dry-run"), QStringLiteral("--out"), dir + QStringLiteral("/out")};
        const ProgramResult fromFile = cli(dry + QStringList{QStringLiteral("--from-list"), listFile});
        QCOMPARE(fromFile.exitCode, 0);
        QStringList sources;
        // Section 1 is the second field, the source. The report escapes it the same way as the
        // list, so the comparison is between escaped texts and nothing has to be decoded here.
        for (const QString &line : fromFile.outLines())
            sources << line.section(QLatin1Char('\t'), 1, 1);
        // Built in the order of the list, so the comparison also fails if the program sorts its
        // sources or counts the empty line as one.
        QStringList expected;
        for (const QString &name : names)
            expected << QString::fromUtf8(escaped(name));
        QCOMPARE(sources, expected);
        for (const QString &line : fromFile.outLines())
            QVERIFY2(line.startsWith(QStringLiteral("Waiting Conversion\t")), qPrintable(line));

        // The "-" stands for standard input, and the same bytes arrive that way. The whole output
        // must match the first run's, not just the sources.
        const ProgramResult fromInput = cliWithInput(dry + QStringList{QStringLiteral("--from-list"), QStringLiteral("-")}, listFile);
        QCOMPARE(fromInput.exitCode, 0);
        QCOMPARE(fromInput.out, fromFile.out);

        // A lone backslash is no path a report writes: nothing starts.
        QVERIFY(writeAll(listFile, escaped(names[3]) + "\nbroken\\"));
        // The first line names a file that exists, yet it must not be converted either: one bad
        // line refuses the whole list. The message gives the line's number, here 2.
        const ProgramResult bad = cli({QStringLiteral("--out"), dir + QStringLiteral("/out"), QStringLiteral("--from-list"), listFile});
        QCOMPARE(bad.exitCode, 2);
        QVERIFY2(bad.err.contains(QStringLiteral("line 2")), qPrintable(bad.err));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/out")));
        QCOMPARE(cli({QStringLiteral("--from-list"), dir + QStringLiteral("/none.txt")}).exitCode, 2);
    }

    // One file over two shards: one converts it, the other has nothing to
    // do, which is no failure; each writes its journal and list in the folder.
    void journalFolderPerShard()
    {
        const QString dir = m_dir.filePath(QStringLiteral("shards"));
        QVERIFY(clips(dir, {QStringLiteral("in/one.avi")}));
        // The slash at the end asks for a folder, which does not exist yet; the first run has to
        // make it.
        const QString journal = dir + QStringLiteral("/journal/");
        QStringList outs;
        for (const char *shard : {"1/2", "2/2"}) {
            const ProgramResult r = cli({QStringLiteral("--shard"), QLatin1String(shard), QStringLiteral("--journal"), journal,
                                         QStringLiteral("--out"), dir + QStringLiteral("/out"), dir + QStringLiteral("/in")});
            QCOMPARE(r.exitCode, 0);
            outs << r.out;
        }
        // Which shard gets the file is left open. Joining both outputs and counting one "Complete"
        // shows that it was converted once, neither twice nor not at all.
        QCOMPARE(outs.join(QString()).count(QStringLiteral("Complete\t")), 1);
        // An empty first output means shard 1 had no share: then empty is "1-of-2" and full is
        // "2-of-2". Otherwise the two are swapped.
        const QString empty = outs[0].isEmpty() ? QStringLiteral("1-of-2") : QStringLiteral("2-of-2");
        const QString full = outs[0].isEmpty() ? QStringLiteral("2-of-2") : QStringLiteral("1-of-2");
        QCOMPARE(readAll(journal + QStringLiteral("shard-") + empty + QStringLiteral(".journal")), QByteArray());
        QCOMPARE(readAll(journal + QStringLiteral("shard-") + empty + QStringLiteral(".sources")), QByteArray());
        // The list holds the escaped source path and a line end, with no status or output field.
        QCOMPARE(readAll(journal + QStringLiteral("shard-") + full + QStringLiteral(".sources")),
                 (reportField(dir + QStringLiteral("/in/one.avi")) + QLatin1Char('\n')).toUtf8());
        QVERIFY(readAll(journal + QStringLiteral("shard-") + full + QStringLiteral(".journal")).startsWith("Complete\t"));
        const ProgramResult report = cli({QStringLiteral("--report"), journal});
        QCOMPARE(report.exitCode, 0);
        // With both journals merged the single file is counted once, and the summary goes to
        // standard error.
        QCOMPARE(report.err, QStringLiteral("1 Complete\n"));
    }

    // A run with a journal folder skips what another shard's journal says is
    // Complete, and writes only its own journal.
    void journalFolderSkipsWhatAnyShardFinished()
    {
        const QString dir = m_dir.filePath(QStringLiteral("skip"));
        QVERIFY(clips(dir, {QStringLiteral("in/a.avi"), QStringLiteral("in/b.avi")}));
        const QString journal = dir + QStringLiteral("/journal");
        QVERIFY(QDir().mkpath(journal));
        const QString done = dir + QStringLiteral("/out/a.mp4");
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/out")));
        // Text instead of a video: the skip has to rest on the journal line and on the file being
        // there. The same text is compared at the end to show that a.avi was not converted over
        // it.
        QVERIFY(writeAll(done, "converted before"));
        const QByteArray other = "Complete\t" + reportField(dir + QStringLiteral("/in/a.avi")).toUtf8() + "\t"
                                 + reportField(done).toUtf8() + "\n";
        // The run below has no --shard and so writes shard-1-of-1.journal. Using 3 of 4 here keeps
        // the two names apart and shows that journals of another split count too.
        QVERIFY(writeAll(journal + QStringLiteral("/shard-3-of-4.journal"), other));
        const ProgramResult r = cli({QStringLiteral("--quiet"), QStringLiteral("--journal"), journal + QLatin1Char('/'),
                                     QStringLiteral("--out"), dir + QStringLiteral("/out"), dir + QStringLiteral("/in")});
        QCOMPARE(r.exitCode, 0);
        // Both sources are reported, the skipped one included, although --quiet is given.
        QCOMPARE(r.outLines().size(), 2);
        QVERIFY2(r.outLines().at(0).startsWith(QStringLiteral("Skipped (done)\t") + reportField(dir + QStringLiteral("/in/a.avi"))
                                               + QLatin1Char('\t')),
                 qPrintable(r.out));
        QVERIFY2(r.outLines().at(1).startsWith(QStringLiteral("Complete\t") + reportField(dir + QStringLiteral("/in/b.avi"))
                                               + QLatin1Char('\t')),
                 qPrintable(r.out));
        QCOMPARE(readAll(journal + QStringLiteral("/shard-3-of-4.journal")), other);
        QVERIFY(readAll(journal + QStringLiteral("/shard-1-of-1.journal")).startsWith("Complete\t"));
        QCOMPARE(readAll(done), QByteArray("converted before"));
    }

    // Journals of an array with a killed task and a later rerun: the lines
    // merged in name order, a rerun's Complete over an earlier Error, a
    // Complete whose output is gone and a listed source no journal finished
    // both missing, a torn last line left out, the summary's counts grouped.
    void reportMergesJournals()
    {
        const QString dir = m_dir.filePath(QStringLiteral("report"));
        const QString journal = dir + QStringLiteral("/journal");
        QVERIFY(QDir().mkpath(journal));
        const QString out = dir + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(out));
        // There is no gone.mp4 among these, which is what turns the Complete line of gone.avi into
        // a missing file.
        for (const char *name : {"v1.mp4", "v2.mp4", "v10.mp4"})
            QVERIFY(writeAll(out + QLatin1Char('/') + QLatin1String(name), "video"));
        const QByteArray src = QFile::encodeName(dir + QStringLiteral("/src/"));
        const QByteArray o = QFile::encodeName(out + QLatin1Char('/'));
        // The last line stops after its second tab, with no output and no line end. It must not
        // count as Complete, so torn.avi is known only from the list below and comes out as
        // waiting.
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-2.journal"),
                         "Complete\t" + src + "v10.avi\t" + o + "v10.mp4\n" + "Error\t" + src + "v2.avi\t\n"
                             + "Complete\t" + src + "gone.avi\t" + o + "gone.mp4\n" + "Complete\t" + src + "torn.avi\t"));
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-2.sources"),
                         src + "v10.avi\n" + src + "v2.avi\n" + src + "gone.avi\n" + src + "torn.avi\n"));
        QVERIFY(writeAll(journal + QStringLiteral("/shard-2-of-2.journal"),
                         "Cancelled\t" + src + "v3.avi\t\n" + "Skipped\t" + src + "notes.txt\t\n"));
        // Neither v1.avi nor never.avi has a line in this shard's journal. The rerun finishes
        // v1.avi, so only never.avi stays waiting.
        QVERIFY(writeAll(journal + QStringLiteral("/shard-2-of-2.sources"),
                         src + "v3.avi\n" + src + "notes.txt\n" + src + "v1.avi\n" + src + "never.avi\n"));
        // The rerun of the missing ones, on one machine.
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-1.journal"),
                         "Complete\t" + src + "v2.avi\t" + o + "v2.mp4\n" + "Complete\t" + src + "v1.avi\t" + o + "v1.mp4\n"));
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-1.sources"), src + "v2.avi\n" + src + "v1.avi\n"));
        // A file with another kind of name in the folder must not add lines or stop the report.
        QVERIFY(writeAll(journal + QStringLiteral("/notes.txt"), "not a journal\n"));

        const QString s = QString::fromUtf8(src);
        const QString so = QString::fromUtf8(o);
        const ProgramResult r = cli({QStringLiteral("--report"), journal});
        // Some sources are still unfinished, so the exit code is 1 although the report itself was
        // written.
        QCOMPARE(r.exitCode, 1);
        // Numbers in names sort by value: v3.avi comes before v10.avi, where plain text order
        // would put v10.avi ahead of v2.avi. Each source has one line, even v2.avi, which two
        // journals mention.
        QCOMPARE(r.outLines(), QStringList({QStringLiteral("Waiting Conversion\t") + s + QStringLiteral("gone.avi\t"),
                                            QStringLiteral("Waiting Conversion\t") + s + QStringLiteral("never.avi\t"),
                                            QStringLiteral("Skipped\t") + s + QStringLiteral("notes.txt\t"),
                                            QStringLiteral("Waiting Conversion\t") + s + QStringLiteral("torn.avi\t"),
                                            QStringLiteral("Complete\t") + s + QStringLiteral("v1.avi\t") + so + QStringLiteral("v1.mp4"),
                                            QStringLiteral("Complete\t") + s + QStringLiteral("v2.avi\t") + so + QStringLiteral("v2.mp4"),
                                            QStringLiteral("Cancelled\t") + s + QStringLiteral("v3.avi\t"),
                                            QStringLiteral("Complete\t") + s + QStringLiteral("v10.avi\t") + so + QStringLiteral("v10.mp4")}));
        // Complete are v1, v2 and v10; waiting are gone, never and torn. With one cancelled and
        // one skipped that makes the eight lines above.
        QCOMPARE(r.err, QStringLiteral("3 Complete, 1 Cancelled, 1 Skipped, 3 Waiting Conversion\n"));

        const ProgramResult missing = cli({QStringLiteral("--report"), journal, QStringLiteral("--missing")});
        QCOMPARE(missing.exitCode, 1);
        // A cancelled file is still to be done, but a skipped one is not, so v3.avi is here and
        // notes.txt is absent. The lines are bare paths, a form that --from-list reads.
        QCOMPARE(missing.outLines(), QStringList({s + QStringLiteral("gone.avi"), s + QStringLiteral("never.avi"),
                                                  s + QStringLiteral("torn.avi"), s + QStringLiteral("v3.avi")}));

        // A shard with a journal and no list: its files are unknown here.
        QVERIFY(QFile::remove(journal + QStringLiteral("/shard-2-of-2.sources")));
        // Without the list, sources that never reached the journal cannot be noticed, so the
        // warning has to appear even with --quiet.
        const ProgramResult unlisted = cli({QStringLiteral("--report"), journal, QStringLiteral("--quiet")});
        QCOMPARE(unlisted.exitCode, 1);
        QVERIFY2(unlisted.err.contains(QStringLiteral("no list of shard 2 of 2")), qPrintable(unlisted.err));

        // A folder that is not there gives 1. The two calls after it are wrong usage and give 2:
        // --missing without --report, and a source path next to --report.
        QCOMPARE(cli({QStringLiteral("--report"), dir + QStringLiteral("/none")}).exitCode, 1);
        QCOMPARE(cli({QStringLiteral("--missing"), dir}).exitCode, 2);
        QCOMPARE(cli({QStringLiteral("--report"), journal, dir}).exitCode, 2);
    }

    // --jobs auto inside a Slurm task counts the task's CPUs, not the node's:
    // 8 CPUs give two at once (the second file starts before the first
    // ends), 1 CPU one at a time, whatever this machine has.
    void autoJobsCountTheTasksCpus_data()
    {
        // The first column is the value for SLURM_CPUS_PER_TASK, the second whether the two
        // conversions should overlap.
        QTest::addColumn<QString>("cpus");
        QTest::addColumn<bool>("together");
        QTest::newRow("8 CPUs") << "8" << true;
        QTest::newRow("1 CPU") << "1" << false;
    }
    void autoJobsCountTheTasksCpus()
    {
        QFETCH(QString, cpus);
        QFETCH(bool, together);
        // A folder for each row, because clips() fails on names that exist already.
        const QString dir = m_dir.filePath(QStringLiteral("cpus-") + cpus);
        QVERIFY(clips(dir, {QStringLiteral("a.avi"), QStringLiteral("b.avi")}));
        // The two files are named one by one, which fixes a.avi as the first and b.avi as the
        // second of the progress lines searched below.
        const ProgramResult r = runProgram(program(),
                                           {QStringLiteral("--jobs"), QStringLiteral("auto"), QStringLiteral("--out"),
                                            dir + QStringLiteral("/out"), dir + QStringLiteral("/a.avi"),
                                            dir + QStringLiteral("/b.avi")},
                                           environment() + QStringList{QStringLiteral("SLURM_CPUS_PER_TASK=") + cpus});
        QCOMPARE(r.exitCode, 0);
        const int secondStarts = int(r.err.indexOf(QStringLiteral("[2/2] b.avi: Starting...")));
        const int firstEnds = int(r.err.indexOf(QStringLiteral("a.avi: Complete")));
        // indexOf gives -1 for a text that is absent. Without this check a missing start line
        // would compare as earlier than the end of a.avi and pass for an overlap.
        QVERIFY2(secondStarts >= 0 && firstEnds >= 0, qPrintable(r.err));
        // Overlap is read from the order of the messages, not from timing: b.avi starting before
        // a.avi is complete means two at once.
        QCOMPARE(secondStarts < firstEnds, together);
    }

    // Uses a journal of 1,234 failed files that need not exist, since a report reads the journals
    // and converts nothing.
    void summaryGroupsThousands()
    {
        const QString journal = m_dir.filePath(QStringLiteral("many"));
        QVERIFY(QDir().mkpath(journal));
        QByteArray lines;
        for (int i = 0; i < 1234; ++i)
            lines += "Error\t/videos/clip" + QByteArray::number(i) + ".avi\t\n";
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-1.journal"), lines));
        // An empty list still counts as a list. The sources then come from the journal alone, and
        // all 1,234 are reported.
        QVERIFY(writeAll(journal + QStringLiteral("/shard-1-of-1.sources"), QByteArray()));
        const ProgramResult r = cli({QStringLiteral("--report"), journal});
        QCOMPARE(r.exitCode, 1);
        // Complete is named even at zero, while other statuses without files are left out.
        QCOMPARE(r.err, QStringLiteral("0 Complete, 1,234 Error\n"));
        QCOMPARE(r.outLines().size(), 1234);
        // The third line, after clip0 and clip1. Plain text order would put clip10.avi here.
        QCOMPARE(r.outLines().at(2), QStringLiteral("Error\t/videos/clip2.avi\t"));
    }
};

QTEST_GUILESS_MAIN(TestCliReport)
#include "tst_cli_report.moc"
