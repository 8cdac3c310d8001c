// The command-line program, run as a user runs it, with the real encoder.
#include "BatchConverter.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "LineEscape.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testsupport;

namespace {

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_settingsDir;
    QString m_clipA, m_clipB;

    QString program() const { return QCoreApplication::applicationDirPath() + "/kestrovid-cli"; }

    // The program's environment: its settings in the test's own folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTROVID_SETTINGS_DIR", m_settingsDir);
        return env;
    }

    CliResult run(const QStringList &args, int timeoutMs = 120000)
    {
        QProcess p;
        QProcessEnvironment env = environment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), args);
        CliResult r;
        if (!p.waitForFinished(timeoutMs))
            return r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = consoleText(p.readAllStandardOutput());
        r.err = consoleText(p.readAllStandardError());
        return r;
    }

    static bool writeText(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }

    QString freshDir(const QString &name)
    {
        const QString d = m_dir.filePath(name);
        QDir().mkpath(d);
        return d;
    }

    // Stores values as the window would have saved them (name=value each).
    void saveChoices(const QStringList &values)
    {
        qputenv("KESTROVID_SETTINGS_DIR", m_settingsDir.toUtf8());
        {
            CRegister reg;
            for (const QString &v : values)
                QVERIFY(reg.REGSaveSetting(Settings::Hive, Settings::key(), v.section('=', 0, 0), v.section('=', 1)));
        }
        qunsetenv("KESTROVID_SETTINGS_DIR");
    }

    // The saved format as the window starts with it, read from the store
    // (first-start choices for what is missing).
    FormatState savedFormat()
    {
        qputenv("KESTROVID_SETTINGS_DIR", m_settingsDir.toUtf8());
        FormatCatalog catalog;
        FormatState format = FormatState::initial();
        LoadPresets(catalog, format);
        LoadCodecs(catalog, format);
        CRegister reg;
        AppSettings saved;
        saved.load(reg);
        saved.applyFormat(format, catalog);
        qunsetenv("KESTROVID_SETTINGS_DIR");
        return format;
    }

private Q_SLOTS:
    // Each test starts from no saved choice.
    void cleanup() { QDir(m_settingsDir).removeRecursively(); }

    void initTestCase()
    {
        m_settingsDir = m_dir.filePath("settings");
        m_clipA = m_dir.filePath("src/clip a.avi");
        m_clipB = m_dir.filePath("src/clip-b.mov");
        QDir().mkpath(m_dir.filePath("src"));
        QVERIFY(makeClip(m_clipA, 1, {"-c:v", "mpeg4", "-c:a", "mp3"}, "160x120"));
        QVERIFY(makeClip(m_clipB, 1, {"-c:v", "mpeg4", "-c:a", "aac"}, "160x120"));
    }

    void listPresetsFollowsTheCatalog()
    {
        FormatCatalog catalog;
        FormatState state = FormatState::initial();
        QVERIFY(LoadPresets(catalog, state));
        QStringList expected;
        for (const Preset &p : catalog.Presets)
            expected << p.category + '\t' + p.label + '\t' + p.extension;
        const CliResult r = run({"--list-presets"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines(), expected);
        QVERIFY(!QFileInfo::exists(m_settingsDir)); // nothing saved
    }

    void presetConversion()
    {
        // The first preset of the catalog, chosen by its three texts.
        const QStringList first = run({"--list-presets"}).lines().value(0).split('\t');
        QCOMPARE(first.size(), 3);
        const QString out = freshDir("out-preset");
        const CliResult r = run({"--category", first[0], "--codec", first[1], "--container", first[2], "--out", out,
                                 m_clipA, m_clipB});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.lines();
        QCOMPARE(lines.size(), 2);
        const QStringList a = lines[0].split('\t');
        QCOMPARE(a.value(0), QString("Complete"));
        QCOMPARE(a.value(1), reportField(m_clipA));
        QCOMPARE(a.value(2), reportField(out + "/clip a." + first[2]));
        QVERIFY(probe(out + "/clip a." + first[2]).ok);
        QCOMPARE(lines[1].split('\t').value(2), reportField(out + "/clip-b." + first[2]));
        QVERIFY(r.err.contains("clip a.avi: Complete"));
        // Run again: nothing is overwritten, the new names are numbered.
        const CliResult again = run({"--category", first[0], "--codec", first[1], "--container", first[2], "--out",
                                     out, m_clipA});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.lines().value(0).split('\t').value(2), reportField(out + "/clip a_Converted." + first[2]));
    }

    void customConversion()
    {
        const QString out = freshDir("out-custom");
        const CliResult r = run({"--custom", "--custom-container", "MP4", "--vcodec", "mpeg4", "--acodec", "aac",
                                 "--vbitrate", "300", "--abitrate", "96", "--size", "qvga", "--fps", "15",
                                 "--sample-rate", "44.1", "--channels", "1", "--out", out, m_clipA});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString output = out + "/clip a.MP4";
        QCOMPARE(r.lines(), QStringList{"Complete\t" + reportField(m_clipA) + "\t" + reportField(output)});
        const ProbeResult facts = probe(output);
        QCOMPARE(facts.videoCodec, QString("mpeg4"));
        QCOMPARE(facts.audioCodec, QString("aac"));
        QCOMPARE(facts.width, 320);
        QCOMPARE(facts.height, 240);
    }

    void savedChoiceIsTheDefault()
    {
        // The window saved "other folder" and a path: the program uses them and saves nothing.
        const QString savedOut = m_dir.filePath("saved-out");
        {
            qputenv("KESTROVID_SETTINGS_DIR", m_settingsDir.toUtf8());
            CRegister reg;
            AppSettings saved;
            saved.otherFolder.set(true);
            saved.sameFolder.set(false);
            saved.outPath.set(savedOut);
            saved.save(reg, AppSettings::FolderPart);
            qunsetenv("KESTROVID_SETTINGS_DIR");
        }
        const QString store = QDir(m_settingsDir).filePath("Kestrovid.ini");
        QVERIFY(QFile::exists(store));
        const QDateTime before = QFileInfo(store).lastModified();
        QFile f(store);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        f.close();
        const CliResult r = run({m_clipB});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.lines().value(0).split('\t').value(2).startsWith(reportField(savedOut + "/clip-b.")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        f.close(); // Windows deletes no open file
        QCOMPARE(QFileInfo(store).lastModified(), before);
        QVERIFY(QFile::remove(store));
    }

    // A saved bit rate that is no number converts nothing (never a file
    // without its codec options reported Complete): the row is an Error that
    // names the field, the value and the settings file.
    void unusableSavedBitRate()
    {
        saveChoices({"optFormat=1", "txtCABirate=fast"});
        const QString out = freshDir("out-bad-bitrate");
        const CliResult r = run({"--out", out, m_clipB});
        QFile::remove(QDir(m_settingsDir).filePath("Kestrovid.ini"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines().value(0).section('\t', 0, 0), QString("Error"));
        QVERIFY2(r.err.contains("Error occured while getting paramters"), qPrintable(r.err));
        QVERIFY2(r.err.contains("Audio bitrate: Type mismatch: \"fast\" is not a number."), qPrintable(r.err));
        QVERIFY2(r.err.contains(shown(QDir(m_settingsDir).filePath("Kestrovid.ini"))), qPrintable(r.err));
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A saved format index outside its list is named with the settings file
    // and the value; the conversion goes on with what the list gives.
    void outOfRangeSavedFormat()
    {
        saveChoices({"cmbOutFormat=99"});
        const QString out = freshDir("out-bad-format");
        const CliResult r = run({"--out", out, m_clipB});
        const QString store = QDir(m_settingsDir).filePath("Kestrovid.ini");
        QFile::remove(store);
        QCOMPARE(r.exitCode, 0);
        const QString said = "The saved format choice cmbOutFormat=99 in " + QDir::toNativeSeparators(store)
                             + " names nothing that can be chosen; it is not used.";
        QCOMPARE(r.err.count(said), 1);
    }

    // A damaged store is named; the command line never writes the store, so
    // it stays as it is for the window to keep aside.
    void damagedStoreIsNamed()
    {
        const QString store = QDir(m_settingsDir).filePath("Kestrovid.ini");
        QDir().mkpath(m_settingsDir);
        const QByteArray damaged("[HKEY_LOCAL_MACHINE]\n\0\0\x01binary", 26);
        QVERIFY(writeAll(store, damaged));
        const CliResult r = run({"--dry-run", "--out", freshDir("out-damaged"), m_clipB});
        const QByteArray after = readAll(store);
        QFile::remove(store);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err.count("The settings file " + QDir::toNativeSeparators(store)
                             + " could not be read (not a text file); the first-start choices are used."),
                 1);
        QCOMPARE(after, damaged);
    }

    // An encoder that cannot be started is said once per file, in its
    // Error, with the program and the variable that named it.
    void missingEncoderSaidOnce()
    {
        QProcess p;
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--out", freshDir("out-no-encoder"), m_clipA});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(err.count(QDir::toNativeSeparators("/nonexistent/ffmpeg") + ", named by KESTROVID_FFMPEG (No such file or directory)"), 1);
        QVERIFY2(err.contains("Error converting file: "), qPrintable(err));
    }

    // --jobs, or the window's saved choice: with two at a time both files
    // start before either ends, with one the second starts after the first.
    // Two sources of one base name into one folder get different names.
    void conversionsAtOnce_data()
    {
        QTest::addColumn<QString>("saved"); // empty: nothing saved
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("together"); // 1: both at once, 0: one after the other, -1: either
        QTest::newRow("--jobs 2") << "" << QStringList{"--jobs", "2"} << 1;
        QTest::newRow("--jobs 1") << "" << QStringList{"--jobs=1"} << 0;
        QTest::newRow("saved 2") << "2" << QStringList{} << 1;
        QTest::newRow("saved 2, --jobs 1") << "2" << QStringList{"--jobs", "1"} << 0;
        // Auto runs at least its floor, and more where the cores are free.
        QTest::newRow("saved 1, --jobs AUTO") << "1" << QStringList{"--jobs", "AUTO"}
                                               << (BatchConverter::autoJobCount() >= 2 ? 1 : -1);
    }
    void conversionsAtOnce()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, args);
        QFETCH(int, together);
        const QString store = QDir(m_settingsDir).filePath("Kestrovid.ini");
        QFile::remove(store);
        if (!saved.isEmpty()) {
            qputenv("KESTROVID_SETTINGS_DIR", m_settingsDir.toUtf8());
            CRegister reg;
            AppSettings settings;
            settings.jobs.set(saved.toInt());
            settings.save(reg, AppSettings::JobsPart);
            qunsetenv("KESTROVID_SETTINGS_DIR");
        }
        const QString a = m_dir.filePath("jobs/a/clip.avi");
        const QString b = m_dir.filePath("jobs/b/clip.avi");
        QDir().mkpath(QFileInfo(a).path());
        QDir().mkpath(QFileInfo(b).path());
        QVERIFY(QFile::exists(a) || makeClip(a, 1, {"-c:v", "mpeg4"}, "160x120"));
        QVERIFY(QFile::exists(b) || makeClip(b, 1, {"-c:v", "mpeg4"}, "320x240"));
        const QString out = freshDir("out-jobs-" + QString(QTest::currentDataTag()).replace(' ', '_'));
        const CliResult r = run(args + QStringList{"--custom", "--custom-container", "MP4", "--vcodec", "mpeg4",
                                                   "--out", out, a, b});
        QFile::remove(store);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), (QStringList{"Complete\t" + reportField(a) + "\t" + reportField(out + "/clip.MP4"),
                                         "Complete\t" + reportField(b) + "\t" + reportField(out + "/clip_Converted.MP4")}));
        QCOMPARE(probe(out + "/clip.MP4").width, 160);
        QCOMPARE(probe(out + "/clip_Converted.MP4").width, 320);
        const int secondStarts = int(r.err.indexOf("[2/2] clip.avi: Starting..."));
        const int firstEnds = int(r.err.indexOf("clip.avi: Complete"));
        QVERIFY2(secondStarts >= 0 && firstEnds >= 0, qPrintable(r.err));
        if (together >= 0)
            QCOMPARE(secondStarts < firstEnds, together == 1);
    }

    void refusedAndUnreadableFiles()
    {
        const QString dir = freshDir("mixed");
        QFile::copy(m_clipA, dir + "/good.avi");
        QVERIFY(writeText(dir + "/notes.txt", "text\n"));
        QVERIFY(writeText(dir + "/junk.avi", "not a film\n"));
        const QString out = freshDir("out-mixed");
        // The folder, plus one file given twice.
        const CliResult r = run({"--out", out, dir, dir + "/good.avi"});
        QCOMPARE(r.exitCode, 0); // nothing but Complete and Skipped
        QMap<QString, QString> statusOf;
        for (const QString &line : r.lines()) {
            const QStringList f = line.split('\t');
            QCOMPARE(f.size(), 3);
            if (!statusOf.contains(f[1]))
                statusOf[f[1]] = f[0];
            else
                statusOf[f[1] + "#2"] = f[0];
        }
        QCOMPARE(statusOf.value(reportField(dir + "/good.avi")), QString("Complete"));
        // The copy of a file given twice is Skipped, with the reason.
        QCOMPARE(statusOf.value(reportField(dir + "/good.avi") + "#2"), QString("Skipped"));
        QVERIFY2(r.err.contains(shown(dir + "/good.avi") + " is given more than once: the copy is Skipped"),
                 qPrintable(r.err));
        // Found in the folder and no video the encoder can read, whatever its
        // type: skipped.
        QCOMPARE(statusOf.value(reportField(dir + "/notes.txt")), QString("Skipped"));
        QCOMPARE(statusOf.value(reportField(dir + "/junk.avi")), QString("Skipped"));
        QVERIFY(r.err.contains("Some files are not supported or already exist and will not be added"));
    }

    // --dry-run adds as a run would and prints what the run would start
    // from; nothing is converted and no folder is made.
    void dryRunPrintsWhatARunWouldStartFrom()
    {
        const QString dir = freshDir("dry");
        QVERIFY(QFile::copy(m_clipA, dir + "/good.avi"));
        QVERIFY(QFile::copy(m_clipB, dir + "/taken.mov"));
        QVERIFY(writeText(dir + "/notes.txt", "text\n"));
        QVERIFY(writeText(dir + "/junk.avi", "not a film\n"));
        const QString out = m_dir.filePath("dry-out/not yet");
        const QStringList format{"--custom-container", "MP4"};

        const CliResult r = run(format + QStringList{"--dry-run", "--out", out, dir, dir + "/good.avi"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("dry-out")));
        QMap<QString, QStringList> fieldsOf;
        for (const QString &line : r.lines()) {
            const QStringList f = line.split('\t');
            QCOMPARE(f.size(), 4);
            fieldsOf[fieldsOf.contains(f[1]) ? f[1] + "#2" : f[1]] = f;
        }
        QCOMPARE(fieldsOf.size(), 5);
        const QString good = reportField(dir + "/good.avi");
        QCOMPARE(fieldsOf.value(good),
                 (QStringList{"Waiting Conversion", good, reportField(out + "/good.MP4"), "00:00:01"}));
        QCOMPARE(fieldsOf.value(good + "#2"), (QStringList{"Skipped", good, "", ""}));
        QCOMPARE(fieldsOf.value(reportField(dir + "/notes.txt")),
                 (QStringList{"Skipped", reportField(dir + "/notes.txt"), "", ""}));
        QCOMPARE(fieldsOf.value(reportField(dir + "/junk.avi")),
                 (QStringList{"Skipped", reportField(dir + "/junk.avi"), "", ""}));
        QCOMPARE(fieldsOf.value(reportField(dir + "/taken.mov")).value(2), reportField(out + "/taken.MP4"));
        QVERIFY(r.err.contains("Some files are not supported or already exist and will not be added"));

        // Beside the source, a taken name is skipped as a real run skips it;
        // still nothing is written.
        QVERIFY(QFile::copy(m_clipA, dir + "/taken.MP4"));
        const QStringList before = QDir(dir).entryList(QDir::Files);
        const CliResult beside = run(format + QStringList{"--dry-run", "--same-folder", dir + "/taken.mov"});
        QCOMPARE(beside.exitCode, 0);
        QCOMPARE(beside.lines(), QStringList{"Waiting Conversion\t" + reportField(dir + "/taken.mov") + "\t"
                                             + reportField(dir + "/taken_Converted.MP4") + "\t00:00:01"});
        QCOMPARE(QDir(dir).entryList(QDir::Files), before);
    }

    // With nothing to convert the adding phase ends with 1, as a run's does.
    void dryRunWithNothingAdded()
    {
        const QString dir = freshDir("dry-none");
        QVERIFY(writeText(dir + "/notes.txt", ""));
        const CliResult r = run({"--dry-run", "--out", m_dir.filePath("dry-none-out"), dir + "/notes.txt",
                                 dir + "/missing.avi"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines(), (QStringList{"Refused\t" + reportField(dir + "/notes.txt") + "\t\t",
                                         "Refused\t" + reportField(dir + "/missing.avi") + "\t\t"}));
        QVERIFY(r.err.contains("An error occured while Adding File\n" + shown(dir + "/missing.avi") + ": no such file"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("dry-none-out")));
    }

    // A probe helper never outlives the program, even one killed outright.
    void probeHelperDiesWithTheProgram()
    {
#ifdef _WIN32
        QSKIP("Linux only: a shell-script stand-in helper and SIGKILL (tests/windows kills the program with TerminateProcess)");
#else
        const QString dir = freshDir("orphan");
        const QString pidFile = dir + "/helper.pid";
        const QString helper = writeFakeEncoder(dir, QString("echo $$ > '%1'\nexec sleep 600\n").arg(pidFile));
        QProcess p;
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_PROBE", helper);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--dry-run", "--out", dir + "/out", m_clipA});
        QVERIFY(p.waitForStarted());
        const qint64 pid = waitForPidFile(pidFile, 10000);
        QVERIFY(pid > 0 && processAlive(pid));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
#endif
    }

#ifndef _WIN32
    // Started as a shell starts a job: the program in a process group of its
    // own, which the terminal's keys signal as a whole. The stand-in encoder
    // writes its pid and runs until it is stopped; onInterrupt is what it
    // does on SIGINT.
    qint64 startJob(QProcess &p, const QString &dir, const QString &onInterrupt = QString())
    {
        const QString pidFile = dir + "/encoder.pid";
        const QString standIn = writeFakeEncoder(
            dir, QString("for a; do [ \"$a\" = -y ] && { echo $$ > '%1'; %2\n"
                         "while :; do printf 'time=1.00 x\\r'; sleep 0.1; done; }; done\nexit 0")
                     .arg(pidFile, onInterrupt.isEmpty() ? QString() : "trap '" + onInterrupt + "' INT;"));
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_FFMPEG", standIn);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(program(), {"--out", dir + "/out", m_clipA});
        if (!p.waitForStarted())
            return 0;
        return waitForPidFile(pidFile, 30000);
    }

#endif

    // Ctrl-C reaches the program alone, which stops its encoder in order:
    // Cancelled and 130, not an encoder's own exit status.
    void ctrlCReachesOnlyTheProgram()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGINT to a process group");
#else
        const QString dir = freshDir("ctrl-c");
        const QString marker = dir + "/encoder-got-sigint";
        QProcess p;
        const qint64 encoder = startJob(p, dir, "echo got > " + marker + "; exit 1");
        QVERIFY(encoder > 0);
        ::kill(-pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 QStringList{"Cancelled\t" + m_clipA + "\t"});
        QVERIFY(!QFileInfo::exists(marker));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(encoder), 5000);
#endif
    }

    // Ctrl+Z stops the encoders' groups and then the program; SIGCONT (fg,
    // bg) resumes them all.
    void ctrlZStopsTheEncodersAndContinueResumes()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGTSTP and SIGCONT");
#else
        const QString dir = freshDir("ctrl-z");
        QProcess p;
        const qint64 encoder = startJob(p, dir);
        QVERIFY(encoder > 0);
        const auto end = qScopeGuard([&p] {
            ::kill(-pid_t(p.processId()), SIGCONT);
            ::kill(pid_t(p.processId()), SIGTERM);
            p.waitForFinished(20000);
        });
        const pid_t job = pid_t(p.processId());
        ::kill(-job, SIGTSTP);
        QTRY_COMPARE_WITH_TIMEOUT(processState(encoder), 'T', 10000);
        QTRY_COMPARE_WITH_TIMEOUT(processState(job), 'T', 10000);
        ::kill(-job, SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(processState(job) != 'T', 10000);
        QTRY_VERIFY_WITH_TIMEOUT(processState(encoder) != 'T', 10000);
        // Still working after the pause.
        QVERIFY(p.state() == QProcess::Running);
        QVERIFY(processAlive(encoder));
#endif
    }

    // What the encoder starts itself (a wrapper script's real encoder) ends
    // too when the program is killed outright.
    void hardKillEndsTheEncodersOwnChildren()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and a shell-script stand-in encoder (tests/windows kills the program with TerminateProcess)");
#else
        const QString dir = freshDir("kill-wrapper");
        const QString pidFile = dir + "/grandchild.pid";
        const QString standIn = writeFakeEncoder(
            dir, QString("for a; do [ \"$a\" = -y ] && { sleep 600 & echo $! > '%1'; wait; }; done\nexit 0").arg(pidFile));
        QProcess p;
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_FFMPEG", standIn);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--out", dir + "/out", m_clipA});
        QVERIFY(p.waitForStarted());
        const qint64 grandchild = waitForPidFile(pidFile, 30000);
        QVERIFY(grandchild > 0 && processAlive(grandchild));
        const auto reap = qScopeGuard([grandchild] {
            if (processAlive(grandchild))
                ::kill(pid_t(grandchild), SIGKILL);
        });
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(grandchild), 5000);
#endif
    }

    // In a container whose /proc is the host's, /proc/<our pid> is another
    // process: the encoder still writes into our own file, named through
    // its own view.
    void containerWithTheHostsProc()
    {
#ifdef _WIN32
        QSKIP("Linux only: pid namespaces and /proc");
#else
        QProcess check;
        check.start("unshare", {"--pid", "--fork", "true"});
        if (!check.waitForFinished(10000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
            QSKIP("no new pid namespace can be made here (needs root or user namespaces)");
        const QString out = freshDir("container-out");
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start("unshare", {"--pid", "--fork", program(), "--custom", "--custom-container", "MP4", "--vcodec",
                            "mpeg4", "--out", out, m_clipA});
        QVERIFY(p.waitForFinished(120000));
        const QString report = QString::fromLocal8Bit(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(report.section('\t', 0, 0), QString("Complete"));
        const QString saved = report.section('\t', 2).trimmed();
        QCOMPARE(probe(saved).videoCodec, QString("mpeg4"));
#endif
    }

    // Names that are not UTF-8 (bytes from old archives) are added,
    // converted and saved beside their source under the same bytes, named
    // on the command line or found in a folder; the report escapes them.
    void namesThatAreNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("name"); // the source's name, bytes
        QTest::addColumn<QString>("shown");   // as the report shows it
        QTest::addColumn<bool>("inFolder");   // the folder is given, not the file
        QTest::newRow("two bytes of no text, named") << QByteArray("a\xff\xfe.avi") << "a\\xff\\xfe.avi" << false;
        QTest::newRow("two bytes of no text, in a folder") << QByteArray("a\xff\xfe.avi") << "a\\xff\\xfe.avi" << true;
        QTest::newRow("Latin-1, named") << QByteArray("caf\xe9 au lait.avi") << "caf\\xe9 au lait.avi" << false;
        QTest::newRow("a cut sequence, in a folder") << QByteArray("cut\xe2\x82.avi") << "cut\\xe2\\x82.avi" << true;
    }
    void namesThatAreNotUtf8()
    {
#ifdef _WIN32
        QSKIP("Windows keeps names in UTF-16");
#else
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QFETCH(bool, inFolder);
        const QString folder = freshDir("raw-names-" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        const QByteArray folderBytes = QFile::encodeName(folder);
        const QByteArray source = folderBytes + '/' + name;
        const QByteArray output = folderBytes + '/' + name.left(name.lastIndexOf('.')) + ".MP4";
        // Qt's own removal passes over such names: they go by their bytes.
        const auto cleanUp = qScopeGuard([source, output] {
            ::unlink(source.constData());
            ::unlink(output.constData());
        });
        {
            const QByteArray clip = readAll(m_clipA);
            const int fd = ::open(source.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, clip.constData(), size_t(clip.size())), ssize_t(clip.size()));
            ::close(fd);
        }
        // The path goes to the program as bytes: the shell's printf makes
        // them from octal escapes.
        QByteArray escaped;
        for (const char c : source)
            escaped += (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '%')
                           ? QByteArray("\\") + QByteArray::number(static_cast<unsigned char>(c), 8)
                           : QByteArray(1, c);
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start("sh", {"-c", "exec \"$0\" --custom --custom-container MP4 --vcodec mpeg4 --acodec aac --same-folder "
                             "\"$(printf \"$1\")\"",
                       program(), inFolder ? folder : QString::fromLatin1(escaped)});
        QVERIFY(p.waitForFinished(120000));
        const QString report = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(report + err));
        const QString stem = shown.left(shown.lastIndexOf('.'));
        QCOMPARE(report, "Complete\t" + folder + '/' + shown + '\t' + folder + '/' + stem + ".MP4\n");
        // Saved beside the source, under the source's own bytes.
        struct stat st;
        QVERIFY2(::stat(output.constData(), &st) == 0 && st.st_size > 0, output.constData());
#endif
    }

    // A 255-byte name whose extension grows is cut to fit before the
    // encoder starts, and the conversion is saved.
    void longNameIsCutToFit()
    {
        const QString source = m_dir.filePath("src/" + QString(252, QLatin1Char('l')) + ".ts");
        QVERIFY(QFile::copy(m_clipA, source));
        const auto cleanUp = qScopeGuard([source] { QFile::remove(source); });
        const QString out = freshDir("out-long");
        const CliResult r =
            run({"--custom", "--custom-container", "MP4", "--vcodec", "mpeg4", "--acodec", "aac", "--out", out, source});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines().value(0).section('\t', 0, 0), QString("Complete"));
        const QString saved = r.lines().value(0).section('\t', 2);
        QCOMPARE(QFileInfo(saved).fileName(), QString(251, QLatin1Char('l')) + ".MP4"); // the list's own spelling
        QVERIFY(QFileInfo(saved).size() > 0);
    }

    // A full disk is the reason the message gives first, not the encoders'
    // closing statistics. A 4 kB file system of its own (a mount namespace).
    void fullDiskIsTheReason()
    {
#ifdef _WIN32
        QSKIP("Linux only: mount namespaces");
#else
        const QString out = freshDir("out-full");
        const QString mountThenRun = QStringLiteral("mount -t tmpfs -o size=4k tmpfs \"$0\" && exec \"$@\"");
        QProcess check;
        check.start("unshare", {"-rm", "sh", "-c", mountThenRun, out, "true"});
        if (!check.waitForFinished(10000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
            QSKIP("no file system of its own can be mounted here (needs root or user namespaces)");
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start("unshare", {"-rm", "sh", "-c", mountThenRun, out, program(), "--out", out, m_clipA});
        QVERIFY(p.waitForFinished(120000));
        const QString report = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).replace("\r\n", "\n");
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(report.section('\t', 0, 0), QString("Error"));
        const int at = int(err.indexOf("Error converting file: "));
        QVERIFY2(at >= 0, qPrintable(err));
        const QString reason = err.mid(at).section('\n', 1, 1);
        QVERIFY2(reason.endsWith(": No space left on device"), qPrintable(err));
#endif
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no path") << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--bogus", "x.avi"};
        QTest::newRow("missing value") << QStringList{"x.avi", "--out"};
        QTest::newRow("five-digit bit rate") << QStringList{"--vbitrate", "12345", "x.avi"};
        QTest::newRow("letters in bit rate") << QStringList{"--abitrate", "9k", "x.avi"};
        QTest::newRow("frame rate 25.0") << QStringList{"--fps", "25.0", "x.avi"};
        QTest::newRow("zero channels") << QStringList{"--channels", "0", "x.avi"};
        QTest::newRow("unknown category") << QStringList{"--category", "No Such Thing", "x.avi"};
        QTest::newRow("unknown size") << QStringList{"--size", "huge", "x.avi"};
        QTest::newRow("preset and custom") << QStringList{"--codec", "x", "--custom", "x.avi"};
        QTest::newRow("out and same folder") << QStringList{"--out", "/tmp", "--same-folder", "x.avi"};
        QTest::newRow("zero jobs") << QStringList{"--jobs", "0", "x.avi"};
        QTest::newRow("nine jobs") << QStringList{"--jobs", "9", "x.avi"};
        QTest::newRow("jobs not a number") << QStringList{"--jobs=many", "x.avi"};
        QTest::newRow("jobs without value") << QStringList{"x.avi", "--jobs"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliResult r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("kestrovid-cli"));
    }

    // After "--" every word is a path, even one that looks like an option.
    void wordsAfterDoubleDashArePaths()
    {
        const CliResult r = run({"--out", freshDir("out-dashes"), "--", "-h", "--help"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("Refused\t") && lines[0].endsWith(reportField("/-h") + "\t"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("Refused\t") && lines[1].endsWith(reportField("/--help") + "\t"),
                 qPrintable(lines[1]));
    }

    void helpAndVersion()
    {
        const CliResult help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("Usage: kestrovid-cli"));
        QVERIFY(help.out.contains("--jobs N|auto"));
        const CliResult version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.contains("1.0.0.0"));
    }

    // A report that cannot be written (a full disk, a reader that went
    // away) is said on standard error and the exit status is not 0.
    void unwritableStandardOutput_data()
    {
#ifdef _WIN32
        QSKIP("Linux only: pipes and /dev/full as standard output");
#else
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("error");
        for (const char *where : {"/dev/full", "closed pipe"}) {
            const int error = QByteArray(where) == "/dev/full" ? ENOSPC : EPIPE;
            QTest::addRow("%s: --version", where) << where << QStringList{"--version"} << error;
            QTest::addRow("%s: --list-presets", where) << where << QStringList{"--list-presets"} << error;
            QTest::addRow("%s: a dry run", where) << where << QStringList{"--dry-run", "@clip"} << error;
            QTest::addRow("%s: a run", where) << where << QStringList{"--custom", "--custom-container", "MP4",
                                                                      "--vcodec", "mpeg4", "@clip"} << error;
        }
#endif
    }
    void unwritableStandardOutput()
    {
#ifdef _WIN32
        QSKIP("Linux only: pipes and /dev/full as standard output");
#else
        QFETCH(QString, where);
        QFETCH(QStringList, args);
        QFETCH(int, error);
        args.replaceInStrings("@clip", m_clipA);
        args.prepend(freshDir("out-unwritable"));
        args.prepend("--out");
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        int pipeEnds[2] = {-1, -1};
        if (where == "/dev/full") {
            p.setStandardOutputFile("/dev/full");
        } else {
            // A pipe whose reader is gone before anything is written.
            QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
            ::close(pipeEnds[0]);
            const int writeEnd = pipeEnds[1];
            p.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
        }
        const auto closePipe = qScopeGuard([&pipeEnds] {
            if (pipeEnds[1] >= 0)
                ::close(pipeEnds[1]);
        });
        p.start(program(), args);
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains("kestrovid-cli: cannot write the report to standard output: " + qt_error_string(error)),
                 qPrintable(err));
#endif
    }

    void messagesStartTheirOwnLineOnATerminal()
    {
#ifdef _WIN32
        QSKIP("Linux only: a pseudo-terminal");
#else
        // Standard error on a terminal: the live progress line must not swallow
        // the start of a message. A missing encoder makes messages mid-file.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(slave >= 0);
        QProcess p;
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        p.start(program(), {"--out", freshDir("out-terminal"), m_clipA});
        QVERIFY(p.waitForStarted());
        ::close(slave);
        QByteArray err = readTerminal(master, 20000);
        ::close(master);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        err.replace("\r\n", "\n");
        for (const QByteArray &text : {QByteArray("File or command not found"), QByteArray("Error converting file: ")}) {
            const int at = int(err.lastIndexOf(text));
            QVERIFY2(at >= 0, err.constData());
            QVERIFY2(at == 0 || err.at(at - 1) == '\n' || err.mid(at - 4, 4) == "\r\033[K", err.constData());
        }
#endif
    }

    // SIGHUP (the terminal gone) and SIGTERM stop a run as SIGINT does: the
    // encoder ends with the program, nothing is left in the output folder,
    // and the report and exit status are those of an interrupt.
    void interruptStopsAndCleansUp_data()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGINT, SIGTERM and SIGHUP");
#else
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
    }
    void interruptStopsAndCleansUp()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGINT, SIGTERM and SIGHUP");
#else
        QFETCH(int, signalNumber);
        const QString clip = longClip();
        QVERIFY(!clip.isEmpty());
        const QString out = freshDir(QStringLiteral("out-interrupt-%1").arg(signalNumber));
        QProcess p;
        p.setProcessEnvironment(environment());
        // A slow custom encode so that the signal lands mid-run; one at a
        // time, so the second file is still waiting.
        p.start(program(), {"--jobs", "1", "--custom", "--custom-container", "MP4", "--vcodec", "libx264", "--out",
                            out, clip, m_clipA});
        QVERIFY(p.waitForStarted());
        // The encoder writes into a file of the program's that has no name yet,
        // inherited and reached through its own /dev/fd.
        QTRY_VERIFY_WITH_TIMEOUT(!encodersOf(p.processId()).isEmpty(), 30000);
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!processesWithArgument(out).isEmpty());
        const QList<qint64> encoders = encodersOf(p.processId());
        ::kill(p.processId(), signalNumber);
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(encoders.cbegin(), encoders.cend(), processAlive), 2000);
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(20000)); // it may have ended meanwhile
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"Cancelled\t" + clip + "\t", "Waiting Conversion\t" + m_clipA + "\t"}));
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The encoder was the program's child, not ours: look for it by its output folder.
        QTRY_VERIFY_WITH_TIMEOUT(processesWithArgument(out).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(encoders.cbegin(), encoders.cend(), processAlive), 5000);
#endif
    }

    // SIGKILL gives the program no chance to clean up: the kernel ends its
    // encoder, and the output it was writing never had a name.
    void hardKillLeavesNothing()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and /proc");
#else
        const QString out = freshDir("out-kill");
        QProcess p;
        QVERIFY(startSlowEncode(p, out, {"--segments", "off"}));
        const QList<qint64> encoders = encodersOf(p.processId());
        QCOMPARE(encoders.size(), 1);
        ::kill(p.processId(), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(encoders.at(0)), 2000);
        QVERIFY(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
#endif
    }

    // A kill in the middle of a segmented encode ends every encoder and keeps
    // only finished segments, in the hidden work folder; the same command
    // again encodes the rest, joins, and leaves the output alone.
    void hardKillKeepsFinishedSegmentsForTheRerun()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL");
#else
        const QString out = freshDir("out-kill-segments");
        const QStringList segments{"--segments", "2"};
        QProcess p;
        QVERIFY(startSlowEncode(p, out, segments));
        auto finished = [&out] {
            const QStringList work = QDir(out).entryList({".kestrovid-segments-*"}, QDir::Dirs | QDir::Hidden);
            return work.size() == 1 ? QDir(out + "/" + work.first()).entryList({"*.nut"}, QDir::Files) : QStringList();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!finished().isEmpty(), 120000);
        const QList<qint64> encoders = encodersOf(p.processId());
        ::kill(p.processId(), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        for (qint64 pid : encoders)
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 2000);
        const QStringList kept = finished();
        const QStringList entries = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(entries.size(), 1); // the work folder, nothing else
        const QString work = out + "/" + entries.first();
        // Finished segments and the plan; nothing half written.
        for (const QString &name : QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY2(QStringList({"lock", "source", "plan", "list.ffconcat"}).contains(name) || kept.contains(name)
                         || name.startsWith("sound."),
                     qPrintable(name));
        if (QFileInfo::exists(work + "/list.ffconcat"))
            QSKIP("every segment was done before the kill");

        QProcess again;
        startSlowEncode(again, out, segments);
        QVERIFY(again.waitForFinished(300000));
        QCOMPARE(again.exitCode(), 0);
        const QString err = QString::fromLocal8Bit(again.readAllStandardError());
        QVERIFY2(err.contains(QString(" at once, %1 kept from before").arg(kept.size())), qPrintable(err));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"long.MP4"});
        QVERIFY(qAbs(probe(out + "/long.MP4").duration - 30.0) < 0.05);
#endif
    }

    // An encoder that never writes again does not notice that its reader is
    // gone: it ends all the same. (A stand-in: the real one always writes.)
    void hardKillEndsASilentEncoder()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and a shell-script stand-in encoder");
#else
        QTemporaryDir scripts;
        const QString pidFile = scripts.filePath("pid");
        // The probe gets an empty answer; the conversion (the run with -y) hangs.
        const QString standIn = writeFakeEncoder(
            scripts.path(), QString("for a; do [ \"$a\" = -y ] && { echo $$ > '%1'; trap '' PIPE HUP; exec sleep 600; }; done\n"
                                    "exit 0")
                                .arg(pidFile));
        QProcess p;
        QProcessEnvironment env = environment();
        env.insert("KESTROVID_FFMPEG", standIn);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--out", freshDir("out-kill-silent"), m_clipA});
        QVERIFY(p.waitForStarted());
        const qint64 encoder = waitForPidFile(pidFile, 30000);
        QVERIFY(encoder > 0 && processAlive(encoder));
        // Should the check fail, the stand-in is not left running.
        const auto reap = qScopeGuard([encoder] {
            if (processAlive(encoder))
                ::kill(pid_t(encoder), SIGKILL);
        });
        ::kill(p.processId(), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(encoder), 2000);
#endif
    }

    // Something takes the output's name while the encoder runs: nothing is
    // written through it or over it, and the output takes the next free name,
    // which the report line gives.
    void nameTakenWhileEncoding_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("plain file") << "file";
    }
    void nameTakenWhileEncoding()
    {
        QFETCH(QString, holder);
        if (holder != "file")
            KV_LINUX_ONLY("symbolic links");
        const QString out = freshDir("out-taken-" + holder);
        const QString name = out + "/long.MP4";
        const QString target = m_dir.filePath("target-" + holder);
        QProcess p;
        QVERIFY(startSlowEncode(p, out));
        QVERIFY(takeName(holder, name, target));
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = consoleText(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const QString saved = out + "/long_Converted.MP4";
        QCOMPARE(lines, QStringList{"Complete\t" + reportField(longClip()) + "\t" + reportField(saved)});
        QVERIFY(probe(saved).ok);
        QCOMPARE(nameHolderChange(holder, name, target), QString());
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
    }

    // The verdict comes from the encoder's failure line for the file alone.
    void verdictFromTheFailureLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::newRow("name says unknown format") << "name" << "Complete";
        QTest::newRow("title tag says unknown format") << "title" << "Complete";
        QTest::newRow("zero bytes") << "zero" << "Unkown Format";
        QTest::newRow("truncated mp4") << "truncated" << "Unkown Format";
        QTest::newRow("random bytes") << "random" << "Unkown Format";
    }
    void verdictFromTheFailureLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        const QString dir = freshDir("verdict-" + kind);
        QString file;
        if (kind == "name") {
            file = dir + "/an Unknown format clip.avi";
            QVERIFY(makeClip(file, 1, {"-c:v", "mpeg4", "-c:a", "mp3"}, "160x120"));
        } else if (kind == "title") {
            file = dir + "/tagged.mkv";
            QVERIFY(makeClip(file, 1, {"-c:v", "mpeg4", "-c:a", "aac", "-metadata", "title=Unknown format"},
                             "160x120"));
        } else {
            file = dir + "/bad." + (kind == "random" ? "mkv" : "mp4");
            QByteArray bytes;
            if (kind == "truncated") {
                QVERIFY(makeClip(file, 1, {"-c:v", "mpeg4", "-c:a", "aac"}, "160x120"));
                QFile whole(file);
                QVERIFY(whole.open(QIODevice::ReadOnly));
                bytes = whole.read(2000);
            }
            for (int i = 0; kind == "random" && i < 8192; ++i)
                bytes += char((i * 7919 + 13) % 251);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        const QString out = freshDir("out-verdict-" + kind);
        const CliResult r = run({"--out", out, file});
        const QStringList fields = r.lines().value(0).split('\t');
        QCOMPARE(fields.value(0), status);
        QCOMPARE(fields.value(1), reportField(file));
        QCOMPARE(r.exitCode, status == "Complete" ? 0 : 1);
        QString output;
        QVERIFY(unescapeLineField(fields.value(2), &output));
        if (status == "Complete")
            QVERIFY(probe(output).ok);
    }

    // A saved preset list that names nothing (-1, or one past its end) gives
    // that list's first-start choice, so the conversion has a container.
    void savedPresetIndexNamingNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onePast"); // else -1
        for (const char *name : {"cmbCategory", "cmbOutVCodec", "cmbOutFormat"}) {
            QTest::addRow("%s -1", name) << QString(name) << false;
            QTest::addRow("%s one past", name) << QString(name) << true;
        }
    }
    void savedPresetIndexNamingNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, onePast);
        const FormatState firstStart = savedFormat();
        const ChoiceList &list = name == "cmbCategory"  ? firstStart.cmbCategory
                                 : name == "cmbOutVCodec" ? firstStart.cmbOutVCodec
                                                          : firstStart.cmbOutFormat;
        QVERIFY(list.count() > 0);
        saveChoices({name + '=' + QString::number(onePast ? list.count() : -1)});
        const QString extension = firstStart.cmbOutFormat.text();
        QVERIFY(!extension.isEmpty());

        const QString out = freshDir("out-saved-" + name + (onePast ? "-past" : "-none"));
        const CliResult r = run({"--out", out, m_clipB});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), QStringList{"Complete\t" + reportField(m_clipB) + "\t" + reportField(out + "/clip-b." + extension)});
        QVERIFY(probe(out + "/clip-b." + extension).ok);
    }

    // Nothing chosen at all (a saved custom container of none) names no
    // container: a usage error before any encoder starts, dry run or not.
    void noContainerIsAUsageError_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("saved choice") << QStringList{};
        QTest::newRow("dry run") << QStringList{"--dry-run"};
        QTest::newRow("custom options without a container") << QStringList{"--vbitrate", "300"};
    }
    void noContainerIsAUsageError()
    {
        QFETCH(QStringList, args);
        saveChoices({"optFormat=1", "cmbCustContainer=-1"});
        const QString out = m_dir.filePath("out-no-container");
        const CliResult r = run(args + QStringList{"--out", out, m_clipA});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("choose an output format"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(out));
        // A container on the command line is a choice again.
        const CliResult chosen = run(args + QStringList{"--custom-container", "AVI", "--dry-run", "--out", out, m_clipA});
        QVERIFY2(chosen.exitCode == 0, qPrintable(chosen.err));
    }

    // A path with a tab, a newline, a carriage return and a backslash stays
    // on its one report line, written with escapes, in a run and a dry run.
    void reportLinesEscapeControlCharacters()
    {
#ifdef _WIN32
        QSKIP("Linux only: names with control characters and /proc");
#else
        const QString dir = freshDir("odd names");
        const QString source = dir + "/tab\there\nnew\rline\\slash.avi";
        QVERIFY(QFile::copy(m_clipA, source));
        const QString out = freshDir("out-odd");
        const QString escapedSource = dir + "/tab\\there\\nnew\\rline\\\\slash.avi";
        const QString output = out + "/tab\there\nnew\rline\\slash.MP4";
        const QString escapedOutput = out + "/tab\\there\\nnew\\rline\\\\slash.MP4";
        const QStringList format{"--custom-container", "MP4", "--out", out};

        const CliResult dry = run(format + QStringList{"--dry-run", source});
        QVERIFY2(dry.exitCode == 0, qPrintable(dry.err));
        QCOMPARE(dry.lines(), QStringList{"Waiting Conversion\t" + escapedSource + "\t" + escapedOutput + "\t00:00:01"});

        const CliResult r = run(format + QStringList{source});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.lines(), QStringList{"Complete\t" + escapedSource + "\t" + escapedOutput});
        QVERIFY(probe(output).ok);
#endif
    }

private:
    QString longClip()
    {
        const QString path = m_dir.filePath("src/long.mp4");
        if (!QFileInfo::exists(path) && !makeClip(path, 30, {"-c:v", "mpeg4", "-c:a", "aac"}, "640x480"))
            return QString();
        return path;
    }

    // The encoders the program runs: its children writing through /dev/fd.
    static QList<qint64> encodersOf(qint64 program)
    {
        const QList<qint64> children = childProcessesOf(program);
        QList<qint64> out;
        for (const qint64 pid : processesWithArgument("/dev/fd/")) {
            if (children.contains(pid))
                out << pid;
        }
        return out;
    }

    // Starts the program on the long clip with a slow encode into out and
    // returns once the encoder runs; false when it never started.
    bool startSlowEncode(QProcess &p, const QString &out, const QStringList &extra = {})
    {
        const QString clip = longClip();
        if (clip.isEmpty())
            return false;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), extra + QStringList{"--custom", "--custom-container", "MP4", "--vcodec", "libx264", "--out",
                                               out, clip});
        if (!p.waitForStarted())
            return false;
        return QTest::qWaitFor([&p] { return !encodersOf(p.processId()).isEmpty(); }, 30000);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
