// kestrovid-cli's feedback: on a terminal the live line with each file's
// time left and speed and the batch's position, then the summary; without
// one the quarter lines and the summary; --quiet prints only the report.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <pty.h>
#include <unistd.h>
#endif

using namespace testsupport;

namespace {
// A progress line, the live line or the summary.
bool saysProgress(const QString &text)
{
    static const QRegularExpression progress(QStringLiteral("a\\.avi: |\\x1b\\[K|\\d+ Complete in |Starting\\.\\.\\."));
    return progress.match(text).hasMatch();
}
} // namespace

class tst_CliFeedback : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_settingsDir;
    QString m_clipA, m_clipB;

    QString program() const { return QCoreApplication::applicationDirPath() + "/kestrovid-cli"; }

    QString freshDir(const QString &name)
    {
        const QString d = m_dir.filePath(name);
        QDir(d).removeRecursively();
        QDir().mkpath(d);
        return d;
    }

    QProcessEnvironment environment(const QString &encoder = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTROVID_SETTINGS_DIR", m_settingsDir);
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (!encoder.isEmpty())
            env.insert("KESTROVID_FFMPEG", encoder);
        return env;
    }

#ifndef _WIN32
    // Runs the program with standard output and standard error on one
    // terminal; returns everything it wrote there.
    QByteArray runOnTerminal(const QStringList &args, const QProcessEnvironment &env, int *exitCode)
    {
        int master = -1, slave = -1;
        winsize size{};
        size.ws_col = 400;
        size.ws_row = 40;
        if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            return QByteArray();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setChildProcessModifier([slave] {
            ::dup2(slave, STDOUT_FILENO);
            ::dup2(slave, STDERR_FILENO);
        });
        p.start(program(), args);
        if (!p.waitForStarted())
            return QByteArray();
        ::close(slave);
        const QByteArray text = readTerminal(master, 60000);
        ::close(master);
        p.waitForFinished(20000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return text;
    }
#endif

private Q_SLOTS:
    void initTestCase()
    {
        m_settingsDir = m_dir.filePath("settings");
        QDir().mkpath(m_dir.filePath("src"));
        // Ten seconds each, so the paced encoder below has a length to report against.
        for (const auto &[clip, name] : {std::pair{&m_clipA, "a.avi"}, std::pair{&m_clipB, "b.avi"}}) {
            *clip = m_dir.filePath(QStringLiteral("src/") + QLatin1String(name));
            QVERIFY(makeClip(*clip, 10, {"-c:v", "mpeg4", "-c:a", "mp3"}, "160x120"));
        }
    }

    void liveLineOnATerminal()
    {
#ifdef _WIN32
        QSKIP("Linux only: a pseudo-terminal and a shell-script stand-in encoder");
#else
        // The real encoder may finish a short clip before any estimate is
        // steady; this one reports 10 s of media over about 5 s, in steps,
        // and then writes its output.
        const QString encoder = writeFakeEncoder(freshDir("paced"),
            "for a; do last=\"$a\"; done\n"
            "echo \"Input #0, avi, from 'clip':\"\n"
            "i=0\n"
            "while [ $i -le 20 ]; do\n"
            "  printf 'frame=%d fps=25 q=2.0 size=1kB time=00:00:%02d.%d0 bitrate=1.0kbits/s speed=2.0x\\r' $i $((i / 2)) $((i % 2 * 5))\n"
            "  sleep 0.25\n"
            "  i=$((i + 1))\n"
            "done\n"
            "printf 'data' > \"$last\"\n"
            "exit 0\n");
        int exitCode = -2;
        const QByteArray text = runOnTerminal({"--jobs", "2", "--out", freshDir("out-live"), m_clipA, m_clipB},
                                              environment(encoder), &exitCode);
        QCOMPARE(exitCode, 0);
        const QString all = QString::fromUtf8(text);
        // Both files on the one line, the position first, each with its
        // percentage, time left and speed, once the estimate is steady.
        static const QRegularExpression live(QStringLiteral(
            "\\r\\x1b\\[K\\[2/2[^\\]]*\\] a\\.avi: \\d+% - 0:\\d\\d left, \\d+(\\.\\d)?x \\| b\\.avi: \\d+% - 0:\\d\\d left, "
            "\\d+(\\.\\d)?x"));
        QVERIFY2(live.match(all).hasMatch(), qPrintable(all));
        // The batch's time left beside its position.
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\[2/2, (about \\d+ s left|almost done)\\] "))),
                 qPrintable(all));
        // The summary on a line of its own, then the report.
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\n2 Complete in 0:\\d\\d\\r\\n"))), qPrintable(all));
        QVERIFY2(all.contains("Complete\t" + m_clipA.toUtf8()), qPrintable(all));
#endif
    }

    void quarterLinesAndSummaryWithoutATerminal()
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--jobs", "1", "--out", freshDir("out-plain"), m_clipA, m_dir.filePath("src/none.avi")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        const QStringList err = consoleText(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // The lines as they always were (a quarter passed over between two
        // reports is not printed), and the summary last.
        QStringList seen, notes;
        // Which way the file goes is a line of its own, once.
        static const QRegularExpression note(QStringLiteral("^\\[1/1\\] a\\.avi: (\\d+ segments, \\d+ at once|One process: .+)$"));
        for (const QString &line : err)
            if (line.contains("a.avi"))
                (note.match(line).hasMatch() ? notes : seen) << line;
        QVERIFY2(notes.size() <= 1, qPrintable(notes.join('|')));
        QVERIFY2(seen.size() >= 3, qPrintable(seen.join('|')));
        QCOMPARE(seen.first(), QStringLiteral("[1/1] a.avi: Starting..."));
        QCOMPARE(seen.mid(seen.size() - 2), (QStringList{"[1/1] a.avi: 100%", "a.avi: Complete"}));
        for (const QString &line : seen.mid(1, seen.size() - 3))
            QVERIFY2(QRegularExpression(QStringLiteral("^\\[1/1\\] a\\.avi: (25|50|75)%$")).match(line).hasMatch(),
                     qPrintable(line));
        QVERIFY2(QRegularExpression(QStringLiteral("^1 Complete in 0:\\d\\d$")).match(err.last()).hasMatch(),
                 qPrintable(err.join('|')));
        QVERIFY(!err.join('\n').contains('\r'));
    }

    void summaryCountsErrors()
    {
        // A file that fails while converting counts as an Error.
        const QString broken = m_dir.filePath("src/broken.avi");
        QVERIFY(QFile::copy(m_clipA, broken));
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {"--custom", "--acodec", "ac3", "--sample-rate", "22.05", "--jobs", "1", "--out",
                            freshDir("out-error"), broken});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = consoleText(p.readAllStandardError());
        QVERIFY2(err.contains("Error converting file: broken.avi\nSpecified sample rate 22050 is not supported\n"),
                 qPrintable(err));
        // The encoder's excerpt, which the window keeps in the box's details, follows indented.
        QVERIFY2(err.contains("\n  Conversion failed!\n"), qPrintable(err));
        QVERIFY2(err.trimmed().section('\n', -1).contains(QRegularExpression("^0 Complete, 1 Error in 0:\\d\\d$")),
                 qPrintable(err));
    }

    void quietPrintsOnlyTheReport()
    {
#ifdef _WIN32
        const auto terminals = {false}; // no pseudo-terminals there
#else
        const auto terminals = {false, true};
#endif
        for (const bool terminal : terminals) {
            const QStringList args{"--quiet", "--out", freshDir(terminal ? "out-quiet-tty" : "out-quiet"), m_clipA};
            if (terminal) {
#ifndef _WIN32
                int exitCode = -2;
                const QByteArray text = runOnTerminal(args, environment(), &exitCode);
                QCOMPARE(exitCode, 0);
                const QString all = QString::fromUtf8(text);
                QVERIFY2(all.count("Complete\t" + m_clipA + "\t") == 1, qPrintable(all));
                QVERIFY2(!saysProgress(all), qPrintable(all));
#endif
            } else {
                QProcess p;
                p.setProcessEnvironment(environment());
                p.setStandardInputFile(QProcess::nullDevice());
                p.start(program(), args);
                QVERIFY(p.waitForFinished(120000));
                QCOMPARE(p.exitCode(), 0);
                // Harmless warnings of libraries (libgcrypt's "using insecure memory")
                // may appear; progress and summary must not.
                const QString err = consoleText(p.readAllStandardError());
                QVERIFY2(!saysProgress(err), qPrintable(err));
                QVERIFY(consoleText(p.readAllStandardOutput()).startsWith("Complete\t" + reportField(m_clipA) + "\t"));
            }
        }
        QProcess help;
        help.start(program(), {"--help"});
        QVERIFY(help.waitForFinished(20000));
        QVERIFY(help.readAllStandardOutput().contains("--quiet"));
    }
};

QTEST_GUILESS_MAIN(tst_CliFeedback)
#include "tst_cli_feedback.moc"
