// The Windows mechanisms, run under Wine: children end with us (a job
// object they join before their first instruction), the console's keys
// stop a batch in order, the hidden temporary that nobody can swap and that
// is named without replacing anything, a paused encoder, the registry, the session ender's
// flags, names Windows refuses (sources named like devices too), locked and
// long paths, non-ASCII names.
#include "ChildLifetime.h"
#include "ConversionFiles.h"
#include "CRegister.h"
#include "EncoderArguments.h"
#include "FileMeasure.h"
#include "LineEscape.h"
#include "PathUtil.h"
#include "ProcessSuspension.h"
#include "SessionEnder.h"
#include "Settings.h"
#include "SourceFile.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

using namespace testsupport;

namespace {

std::wstring wide(const QString &path)
{
    return extendedLengthPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())).toStdWString();
}

bool existsExtended(const QString &path)
{
    return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

QString helper(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".exe"));
}

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class tst_Windows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip;

    QProcessEnvironment cliEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), m_dir.filePath(QStringLiteral("settings")));
        env.remove(QStringLiteral("KESTROVID_FFMPEG"));
        return env;
    }

    // A quick custom conversion of source into out (empty: beside the
    // source) by the real programs.
    CliResult convert(const QString &source, const QString &out)
    {
        QProcess p;
        p.setProcessEnvironment(cliEnvironment());
        p.setStandardInputFile(QProcess::nullDevice());
        const QStringList where = out.isEmpty() ? QStringList{QStringLiteral("--same-folder")}
                                                : QStringList{QStringLiteral("--out"), out};
        p.start(helper(QStringLiteral("kestrovid-cli")),
                QStringList{QStringLiteral("--custom"), QStringLiteral("--custom-container"), QStringLiteral("MP4"),
                            QStringLiteral("--vcodec"), QStringLiteral("mpeg4"), QStringLiteral("--acodec"),
                            QStringLiteral("aac")}
                    + where + QStringList{source});
        CliResult r;
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QString encoderPidFile(const QString &out) { return out + QStringLiteral(".pid"); }

    // kestrovid-cli converting m_clip into out with kv_job_check as an
    // encoder that sleeps until it is ended; the encoder's process id once
    // it runs, else 0.
    qint64 startWithSleepingEncoder(QProcess &p, const QString &out)
    {
        const QString pidFile = encoderPidFile(out);
        QProcessEnvironment env = cliEnvironment();
        env.insert(QStringLiteral("KESTROVID_FFMPEG"), helper(QStringLiteral("kv_job_check")));
        env.insert(QStringLiteral("KV_JOB_CHECK_SLEEP"), pidFile);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(helper(QStringLiteral("kestrovid-cli")), {QStringLiteral("--out"), out, m_clip});
        if (!p.waitForStarted())
            return 0;
        QDeadlineTimer deadline(60000);
        while (QFileInfo(pidFile).size() <= 0 && !deadline.hasExpired())
            QTest::qWait(50);
        QFile f(pidFile);
        const qint64 encoder = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        return encoder > 0 && processAlive(encoder) ? encoder : 0;
    }

    bool copyExtended(const QString &from, const QString &to)
    {
        return ::CopyFileW(wide(from).c_str(), wide(to).c_str(), TRUE) != 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(m_clip, 1.0));
    }

    // The child is in the job when it runs its first instruction, every
    // time (joining after the start would lose races); a child started
    // without it is in none. (That the job ends it: the test below.)
    void childIsInTheJobFromItsStart()
    {
        BOOL selfInJob = TRUE;
        QVERIFY(::IsProcessInJob(::GetCurrentProcess(), nullptr, &selfInJob));
        if (selfInJob)
            QSKIP("This test program runs in a job of its own: every child would be in one");
        for (bool bound : {false, true, true, true, true, true}) {
            QProcess p;
            if (bound)
                bindChildLifetime(&p);
            p.start(helper(QStringLiteral("kv_job_check")), {});
            QVERIFY2(p.waitForFinished(60000), qPrintable(p.errorString()));
            QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0),
                     bound ? QStringLiteral("job=1") : QStringLiteral("job=0"));
        }
    }

    // The child is in the job already when CreateProcess returns, before
    // the program's own code runs again: a program that died right then
    // would otherwise leave the suspended child alive for good. (A slot
    // connected before the binding's runs before it joins and resumes.)
    void childIsInTheJobAtItsCreation()
    {
        BOOL selfInJob = TRUE;
        QVERIFY(::IsProcessInJob(::GetCurrentProcess(), nullptr, &selfInJob));
        if (selfInJob)
            QSKIP("This test program runs in a job of its own: every child would be in one");
        QProcess p;
        bool asked = false;
        BOOL inJob = FALSE;
        unsigned long error = 0;
        connect(&p, &QProcess::started, this, [&] {
            const HANDLE child = ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(p.processId()));
            asked = child && ::IsProcessInJob(child, nullptr, &inJob);
            error = ::GetLastError();
            if (child)
                ::CloseHandle(child);
        });
        bindChildLifetime(&p);
        p.start(helper(QStringLiteral("kv_job_check")), {});
        QVERIFY2(p.waitForFinished(60000), qPrintable(p.errorString()));
        QVERIFY2(asked, qPrintable(QStringLiteral("error %1").arg(error)));
        QVERIFY(inJob);
    }

    // The program killed outright (no chance to clean up): its encoder ends
    // with it. The stand-in encoder sleeps until it is ended.
    void killedProgramLeavesNoEncoder()
    {
        QProcess p;
        const qint64 encoder = startWithSleepingEncoder(p, m_dir.filePath(QStringLiteral("killed")));
        QVERIFY(encoder > 0);

        const HANDLE program = ::OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(p.processId()));
        QVERIFY(program);
        QVERIFY(::TerminateProcess(program, 9));
        ::CloseHandle(program);
        QVERIFY(p.waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(encoder), 30000);
    }

    // Ctrl+C or Ctrl+Break in the program's console window stops the batch
    // as SIGINT does on Linux: Cancelled, nothing left in the output folder,
    // 130. The encoder has a console of its own: the keys never reach it.
    void consoleKeysStopTheBatch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Ctrl+Break") << QStringLiteral("break");
        QTest::newRow("Ctrl+C") << QStringLiteral("c");
    }

    void consoleKeysStopTheBatch()
    {
        QFETCH(QString, key);
        const QString out = m_dir.filePath(QStringLiteral("keys-") + key);
        QProcess p;
        // A console window of its own, as when started from a command prompt;
        // the keys then reach it and nothing of the test's.
        p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
            args->flags = (args->flags & ~CREATE_NO_WINDOW) | CREATE_NEW_CONSOLE;
        });
        const qint64 encoder = startWithSleepingEncoder(p, out);
        QVERIFY(encoder > 0);

        QProcess keys;
        keys.start(helper(QStringLiteral("kv_console_ctrl")), {QString::number(p.processId()), key});
        QVERIFY(keys.waitForFinished(30000));
        const QByteArray why = keys.readAllStandardError();
        if (keys.exitCode() == 3 && key == QLatin1String("break")) {
            p.kill();
            p.waitForFinished();
            // Wine 8 sends Ctrl+C to a console but answers Ctrl+Break with error 6.
            QSKIP(qPrintable(QStringLiteral("This system cannot send Ctrl+Break: ") + QString::fromLocal8Bit(why).trimmed()));
        }
        QVERIFY2(keys.exitCode() == 0, why.constData());
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("Cancelled\t") + escapeLineField(QDir::toNativeSeparators(m_clip)) + QLatin1Char('\t')});
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
        QVERIFY(!QFileInfo::exists(encoderPidFile(out) + QStringLiteral(".ctrl")));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(encoder), 30000);
    }

    // A paused conversion's encoder: every thread of the process stops and
    // goes on again.
    void encoderSuspendsAndResumes()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("suspended.pid"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_JOB_CHECK_SLEEP"), pidFile);
        p.setProcessEnvironment(env);
        p.start(helper(QStringLiteral("kv_job_check")), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 60000);
        const qint64 pid = p.processId();
        QCOMPARE(processState(pid), 'R');
        QVERIFY(processsuspension::suspend(pid));
        QVERIFY2(processState(pid) == 'T', "a thread runs on");
        QVERIFY(processsuspension::resume(pid));
        QVERIFY2(processState(pid) == 'R', "a thread stays stopped");
        p.kill();
        QVERIFY(p.waitForFinished());
    }

    // While the encoder writes, nobody can delete, rename or replace the
    // temporary; naming refuses a taken name and never touches that file.
    void temporaryCannotBeSwappedAndNamingNeverReplaces()
    {
        const QString folder = m_dir.filePath(QStringLiteral("pending"));
        QVERIFY(QDir().mkpath(folder));
        const QString taken = QDir(folder).filePath(QStringLiteral("out.mp4"));
        {
            QFile t(taken);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("mine");
        }
        PendingOutput pending;
        QString reason;
        QVERIFY2(pending.create(taken, true, &reason), qPrintable(reason));
        QVERIFY(!pending.isUnnamed());
        const QString writer = pending.writerPath();
        QVERIFY2(writer.startsWith(QLatin1String("\\\\?\\")), qPrintable(writer));
        QVERIFY(QFileInfo(writer.mid(4)).fileName().startsWith(QLatin1Char('.')));

        // The encoder can open it to write, as FFmpeg does.
        const HANDLE encoder = ::CreateFileW(writer.toStdWString().c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(encoder != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        QVERIFY(::WriteFile(encoder, "converted", 9, &written, nullptr));
        ::CloseHandle(encoder);

        // Somebody else cannot take it away or put another file in its place.
        const std::wstring elsewhere = wide(QDir(folder).filePath(QStringLiteral("stolen.mp4")));
        QVERIFY(!::MoveFileExW(writer.toStdWString().c_str(), elsewhere.c_str(), 0));
        QVERIFY(!::DeleteFileW(writer.toStdWString().c_str()));
        const QString other = QDir(folder).filePath(QStringLiteral("other.mp4"));
        {
            QFile o(other);
            QVERIFY(o.open(QIODevice::WriteOnly));
        }
        QVERIFY(!::MoveFileExW(wide(other).c_str(), writer.toStdWString().c_str(), MOVEFILE_REPLACE_EXISTING));

        QCOMPARE(pending.giveName(QStringLiteral("out.mp4"), &reason), PendingOutput::Naming::Taken);
        QFile t(taken);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("mine"));
        t.close();
        // Still held after a refusal.
        QVERIFY(!::DeleteFileW(writer.toStdWString().c_str()));

        QCOMPARE(pending.giveName(QStringLiteral("out_Converted.mp4"), &reason), PendingOutput::Naming::Saved);
        QFile saved(QDir(folder).filePath(QStringLiteral("out_Converted.mp4")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("converted"));
        QVERIFY(!existsExtended(writer.mid(4)));
    }

    // The settings live under HKEY_CURRENT_USER\Software\Holmbrake
    // Kestrovid\Settings with the window's value names, and a new process
    // reads them back. Only in the tests' own Wine prefix (test.sh says so):
    // a real user's registry is never touched.
    void settingsInTheRegistry()
    {
        if (qEnvironmentVariable("KV_TEST_WINE_PREFIX") != QLatin1String("1"))
            QSKIP("Only in the tests' own Wine prefix (scripts/windows/test.sh)");
        qunsetenv("KESTROVID_SETTINGS_DIR");
        const QString folder = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("from registry")));
        {
            CRegister reg;
            QVERIFY(reg.location().filePath().isEmpty());
            QVERIFY(reg.REGSaveSetting(CRegister::HKeyLocalMachine, Settings::key(), QStringLiteral("txtOutPath"), folder));
            QVERIFY(reg.REGSaveSetting(CRegister::HKeyLocalMachine, Settings::key(), QStringLiteral("optOtherFolder"),
                                       QStringLiteral("True")));
            QVERIFY(reg.REGSaveSetting(CRegister::HKeyLocalMachine, Settings::key(), QStringLiteral("optSameFolder"),
                                       QStringLiteral("False")));
        }
        auto cleanup = qScopeGuard([] { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Holmbrake Kestrovid"); });
        wchar_t value[1024];
        DWORD size = sizeof value;
        QCOMPARE(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Holmbrake Kestrovid\\Settings", L"txtOutPath",
                                RRF_RT_REG_SZ, nullptr, value, &size),
                 LONG(ERROR_SUCCESS));
        QCOMPARE(QString::fromWCharArray(value), folder);

        // After a restart: another process converts into the saved folder.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KESTROVID_SETTINGS_DIR"));
        p.setProcessEnvironment(env);
        p.start(helper(QStringLiteral("kestrovid-cli")), {QStringLiteral("--dry-run"), m_clip});
        QVERIFY(p.waitForFinished(120000));
        // The report escapes each backslash.
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(QString(folder).replace(QLatin1String("\\"), QLatin1String("\\\\")), Qt::CaseInsensitive),
                 qPrintable(out + p.readAllStandardError()));
    }

    // Each mode's flags are the SDK's own ExitWindowsEx flags, forced.
    void sessionEnderFlags_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("flags");
        QTest::newRow("log off") << 0 << uint(EWX_LOGOFF | EWX_FORCE);
        QTest::newRow("shut down") << 1 << uint(EWX_SHUTDOWN | EWX_FORCE);
        QTest::newRow("restart") << 2 << uint(EWX_REBOOT | EWX_SHUTDOWN | EWX_FORCE);
        QTest::newRow("power off") << 8 << uint(EWX_POWEROFF | EWX_FORCE);
        QTest::newRow("nothing") << 3 << 0u;
    }

    void sessionEnderFlags()
    {
        QFETCH(int, mode);
        QFETCH(uint, flags);
        QCOMPARE(SystemSessionEnder::exitWindowsFlags(mode), flags);
    }

    // A folder made level by level through the prefixed path: past 260
    // characters too.
    static bool makeFolders(const QString &dir)
    {
        QString level;
        for (const QString &part : QDir::toNativeSeparators(dir).split(QLatin1Char('\\'))) {
            level += level.isEmpty() ? part : QLatin1Char('\\') + part;
            if (level.size() > 3)
                ::CreateDirectoryW(wide(level).c_str(), nullptr);
        }
        return existsExtended(dir);
    }

    static QString longFolder()
    {
        return QString(30, QLatin1Char('d')) + QStringLiteral("/") + QString(120, QLatin1Char('e')) + QStringLiteral("/")
               + QString(120, QLatin1Char('f'));
    }

    // Sources and folders with names Windows keeps for devices (copied from
    // another system's disk), non-ASCII names and paths past 260 characters
    // are added, probed and converted, given alone or in their folder; an
    // output that cannot have its source's name says which name it got.
    void awkwardSourcesConvert_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byFolder");
        QTest::addColumn<bool>("beside"); // the output beside its source, not in out
        QTest::addColumn<QString>("expectedOutput");
        QTest::addColumn<QString>("note"); // on standard error
        QTest::newRow("device name") << "device" << "con.avi" << false << false << "con_Converted.MP4"
                                     << "Saved as con_Converted.MP4: Windows does not allow the name con.MP4";
        QTest::newRow("device name with digits") << "digits" << "LPT1.avi" << false << false << "LPT1_Converted.MP4"
                                                 << "Saved as LPT1_Converted.MP4: Windows does not allow the name LPT1.MP4";
        QTest::newRow("device name in its folder") << "listed" << "aux.mkv" << true << false << "aux_Converted.MP4"
                                                   << "Saved as aux_Converted.MP4: Windows does not allow the name aux.MP4";
        QTest::newRow("device name in a long path") << longFolder() + QStringLiteral("/device") << "nul.avi" << false
                                                    << false << "nul_Converted.MP4"
                                                    << "Saved as nul_Converted.MP4: Windows does not allow the name nul.MP4";
        QTest::newRow("folder named like a device") << "aux" << "clip.avi" << true << false << "clip.MP4" << "";
        QTest::newRow("device name in such a folder") << "con" << "con.avi" << false << false << "con_Converted.MP4"
                                                      << "Saved as con_Converted.MP4: Windows does not allow the name con.MP4";
        QTest::newRow("beside it in such a folder") << "nul" << "nul.avi" << false << true << "nul_Converted.MP4"
                                                    << "Saved as nul_Converted.MP4: Windows does not allow the name nul.MP4";
        QTest::newRow("non-ASCII") << "unicode" << QString::fromUtf8("Ünïcödé – 日本語.avi") << false
                                   << false << QString::fromUtf8("Ünïcödé – 日本語.MP4") << "";
        QTest::newRow("long path") << longFolder() << "long.avi" << false << false << "long.MP4" << "";
        QTest::newRow("long path in its folder") << longFolder() + QStringLiteral("/listed") << "long.avi" << true
                                                 << false << "long.MP4" << "";
    }

    void awkwardSourcesConvert()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, byFolder);
        QFETCH(bool, beside);
        QFETCH(QString, expectedOutput);
        QFETCH(QString, note);
        const QString dir = m_dir.filePath(folder);
        QVERIFY(makeFolders(dir));
        const QString source = dir + QLatin1Char('/') + name;
        QVERIFY(copyExtended(m_clip, source));
        const QString out = beside ? dir : dir + QStringLiteral("/out");
        const CliResult r = convert(byFolder ? dir : source, beside ? QString() : out);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.startsWith(QLatin1String("Complete\t")), qPrintable(r.out));
        QVERIFY2(existsExtended(out + QLatin1Char('/') + expectedOutput), qPrintable(r.out));
        if (note.isEmpty())
            QVERIFY2(!r.err.contains(QLatin1String("Saved as")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(QStringLiteral("  ") + note), qPrintable(r.err));
    }

    // What the adder, the measuring and the probe helper see of a source
    // named like a device: the file (its size, its bytes, its length), never
    // the device; a missing one is missing, a folder a folder.
    void sourceFileIsNeverTheDevice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("made");
        for (const char *name : {"con.avi", "NUL", "aux.mkv", "prn.mp4", "COM1.avi", "lpt9.mov"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("missing") << "nul.mp4" << false;
        QTest::newRow("long path") << longFolder() + QStringLiteral("/CON.avi") << true;
    }

    void sourceFileIsNeverTheDevice()
    {
        QFETCH(QString, name);
        QFETCH(bool, made);
        const QString path = m_dir.filePath(QStringLiteral("devices/") + name);
        QVERIFY(makeFolders(QFileInfo(path).path()));
        if (made)
            QVERIFY(copyExtended(m_clip, path));
        const sourcefile::Status status = sourcefile::status(QDir::toNativeSeparators(path));
        QFile file;
        QString problem;
        const bool opened = sourcefile::openForReading(file, QDir::toNativeSeparators(path), &problem);
        const FileFacts facts = measureFile(QDir::toNativeSeparators(path), true, QString());
        if (!made) {
            QCOMPARE(status.kind, sourcefile::Kind::Missing);
            QVERIFY(!opened);
            QVERIFY(!problem.isEmpty());
            QVERIFY(!facts.ok);
            return;
        }
        QFile clip(m_clip);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray bytes = clip.readAll();
        QCOMPARE(status.kind, sourcefile::Kind::Regular);
        QCOMPARE(status.size, qint64(bytes.size()));
        QVERIFY2(opened, qPrintable(problem));
        QCOMPARE(file.size(), qint64(bytes.size()));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY2(facts.ok, qPrintable(facts.errorText));
        QCOMPARE(facts.duration, QStringLiteral("00:00:01"));
        QCOMPARE(sourcefile::status(QFileInfo(path).path()).kind, sourcefile::Kind::Folder);
    }

    // kestrovid-keyframes takes its file in UTF-16: a name the ANSI code page
    // cannot hold reaches it whole, as does the encoder's form of con.avi.
    void keyFrameHelperTakesAnyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("encoderForm");
        QTest::newRow("non-ASCII") << QString::fromUtf8("日本語 – Ünïcödé.avi") << false;
        QTest::newRow("device name") << "con.avi" << true;
    }

    void keyFrameHelperTakesAnyName()
    {
        QFETCH(QString, name);
        QFETCH(bool, encoderForm);
        const QString path = m_dir.filePath(QStringLiteral("keyframes/") + name);
        QVERIFY(makeFolders(QFileInfo(path).path()));
        QVERIFY(copyExtended(m_clip, path));
        QProcess p;
        p.start(helper(QStringLiteral("kestrovid-keyframes")),
                {encoderForm ? encoderPath(path) : QDir::toNativeSeparators(path)});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0 && out.startsWith(QLatin1String("stream ")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("\nkey ")) && out.contains(QLatin1String("\nend ")), qPrintable(out));
    }

    // A source another program holds open without sharing: a clear message
    // and a failed file, never a silent skip.
    void lockedSourceSaysSo()
    {
        const QString source = m_dir.filePath(QStringLiteral("locked.avi"));
        QVERIFY(QFile::copy(m_clip, source));
        const HANDLE lock = ::CreateFileW(wide(source).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(lock != INVALID_HANDLE_VALUE);
        auto release = qScopeGuard([lock] { ::CloseHandle(lock); });
        const CliResult r = convert(source, m_dir.filePath(QStringLiteral("locked-out")));
        QVERIFY(r.exitCode != 0);
        QVERIFY2(!r.out.startsWith(QLatin1String("Complete")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("locked.avi")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("locked.avi")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_Windows)
#include "tst_windows.moc"
