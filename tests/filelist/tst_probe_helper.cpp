// kestrovid-probe, the real helper, beside the encoder probe it stands in for.
#include "CVideoConv.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "MediaFacts.h"
#include "ProbePool.h"
#include "ProbeProtocol.h"
#include "TestSupport.h"
#include "TrackMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#endif

using testsupport::RecordingSink;

#ifdef Q_OS_LINUX
namespace {

// A write lease on a file: anyone else's open of it waits until the lease
// is given up (or the kernel's lease-break time, 45 s by default, is over).
// The lease's holder is told by SIGIO, which it must not die of.
class Lease
{
public:
    explicit Lease(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) != 0)
            release();
        struct stat st;
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
            m_inode = quint64(st.st_ino);
    }
    ~Lease() { release(); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    bool held() const { return m_fd >= 0; }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // The processes whose open waits for the lease (/proc/locks: the
    // "->" lines under the lease's own).
    QList<qint64> waiting() const
    {
        QFile locks(QStringLiteral("/proc/locks"));
        if (m_fd < 0 || !locks.open(QIODevice::ReadOnly))
            return {};
        QList<qint64> out;
        QByteArray ours; // "N:" of our lease
        for (const QByteArray &line : locks.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() > 5 && f.at(1) == "->" && f.at(0) == ours)
                out << f.at(5).toLongLong();
            else if (f.size() > 5 && f.at(1) == "LEASE")
                ours = f.at(5).endsWith(":" + QByteArray::number(m_inode)) ? f.at(0) : QByteArray();
        }
        return out;
    }

private:
    int m_fd = -1;
    quint64 m_inode = 0;
};

// What a helper process is doing: "waits for <file>" (opening a leased
// file), "idle" (waiting for a request), or "busy".
QString helperState(qint64 pid, const QList<QPair<QString, const Lease *>> &leases)
{
    for (const auto &lease : leases)
        if (lease.second->waiting().contains(pid))
            return QStringLiteral("waits for ") + lease.first;
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!syscall.open(QIODevice::ReadOnly))
        return QStringLiteral("busy");
    const long number = syscall.readAll().split(' ').value(0).toLong();
    return number == SYS_read || number == SYS_futex ? QStringLiteral("idle") : QStringLiteral("busy");
}

} // namespace
#endif

class TestProbeHelper : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip; // mp4, 2.4 s
    QString m_mkv;  // mkv, 1.5 s
    QString m_mp3;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // One helper for the whole test program, asked one line at a time.
    QProcess m_helper;
    quint64 m_requests = 0;

    probeprotocol::Answer ask(const QString &file)
    {
        const quint64 sent = ++m_requests;
        m_helper.write(probeprotocol::requestLine(sent, file));
        probeprotocol::Answer answer;
        while (!m_helper.canReadLine()) {
            if (!m_helper.waitForReadyRead(30000))
                break;
        }
        QByteArray line = m_helper.readLine();
        line.chop(1);
        answer.reason = QStringLiteral("<garbage: %1>").arg(QString::fromUtf8(line));
        quint64 id = 0;
        if (!probeprotocol::parseAnswer(line, &id, &answer) || id != sent)
            answer.supported = false;
        return answer;
    }

    // The encoder's probe (the fall-back after a helper's crash or hang):
    // its verdict, and the tracks it listed into *tracks.
    static bool encoderSays(const QString &file, QString *tracks = nullptr)
    {
        CVideoConv probe;
        QSignalSpy spy(&probe, &CVideoConv::FileSupported);
        probe.IsFileSupported(file);
        if (!spy.wait(60000))
            return false;
        if (tracks)
            *tracks = probe.probedTracks();
        return spy.at(0).at(0).toBool();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return f.fileName();
    }

    // Adds the file through the adder once with the probe helper and once
    // measured by the encoder alone, and hands each outcome to check.
    template <typename Check>
    static void addWithAndWithoutHelper(const QString &file, Check check)
    {
        for (const char *helper : {"", "/nonexistent/kestrovid-probe"}) {
            qputenv("KESTROVID_PROBE", helper);
            RecordingSink sink;
            FileListModel model;
            FileAdder adder(&model);
            adder.addDroppedFiles({file});
            QTRY_VERIFY_WITH_TIMEOUT(!adder.isBusy(), 30000);
            check(model, sink);
            if (QTest::currentTestFailed())
                break;
        }
        qunsetenv("KESTROVID_PROBE");
    }

    static QByteArray head(const QString &file, double fraction)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.read(qint64(f.size() * fraction));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qunsetenv("KESTROVID_FFMPEG");
        qunsetenv("KESTROVID_PROBE");
        m_clip = path(QStringLiteral("clip.mp4"));
        m_mkv = path(QStringLiteral("clip.mkv"));
        m_mp3 = path(QStringLiteral("tone.mp3"));
        QVERIFY(testsupport::makeClip(m_clip, 2.4));
        QVERIFY(testsupport::makeClip(m_mkv, 1.5));
        QVERIFY(testsupport::makeClip(m_mp3, 1.0, {QStringLiteral("-vn"), QStringLiteral("-c:a"),
                                                   QStringLiteral("libmp3lame")}));
        const QString helper = ProbePool::findHelper();
#ifdef Q_OS_WIN
        QVERIFY2(helper.endsWith(QStringLiteral("/kestrovid-probe.exe")), qPrintable(helper));
#else
        QVERIFY2(helper.endsWith(QStringLiteral("/kestrovid-probe")), qPrintable(helper));
#endif
        m_helper.start(helper, QStringList());
        QVERIFY(m_helper.waitForStarted());
    }

    void cleanupTestCase()
    {
        m_helper.closeWriteChannel();
        QVERIFY(m_helper.waitForFinished(10000)); // ends at the end of its input
        QCOMPARE(m_helper.exitCode(), 0);
    }

    // A helper that floods without a line break costs a bounded amount of
    // memory: it fails on the file it was on, and is not kept waiting for.
    void floodingHelperIsBounded()
    {
        KV_LINUX_ONLY("a shell-script stand-in helper and /proc");
        const QString helper = testsupport::writeFakeEncoder(
            m_dir.path(), QStringLiteral("head -c 300000000 /dev/zero | tr '\\0' x\nexec sleep 600"));
        const auto residentKb = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    return line.mid(6).trimmed().split(' ').value(0).toLongLong();
            }
            return qint64(-1);
        };
        const qint64 before = residentKb();
        ProbePool pool(helper);
        QSignalSpy failed(&pool, &ProbePool::failed);
        QSignalSpy answered(&pool, &ProbePool::answered);
        const quint64 id = pool.submit(m_clip);
        QVERIFY(failed.wait(60000));
        QCOMPARE(failed.value(0).value(0).toULongLong(), id);
        QVERIFY(answered.isEmpty());
        const qint64 grown = residentKb() - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QString::number(grown) + " kB more"));
    }

    void protocolRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "/media/clip.mp4";
        QTest::newRow("line ends") << "/a\nb\r\nc";
        QTest::newRow("tab") << "/a\tb";
        QTest::newRow("backslashes") << "/a\\b\\\\n\\";
        QTest::newRow("unicode") << QStringLiteral("/фильм 日本.mkv");
    }

    void protocolRoundTrip()
    {
        QFETCH(QString, text);
        const quint64 number = 18446744073709551615ull; // the largest
        const QByteArray request = probeprotocol::requestLine(number, text);
        QCOMPARE(request.count('\n'), 1);
        QVERIFY(request.endsWith('\n'));
        quint64 id = 0;
        QString back;
        QVERIFY(probeprotocol::parseRequest(request.chopped(1), &id, &back));
        QCOMPARE(id, number);
        QCOMPARE(back, text);

        const probeprotocol::Answer sent{false, text, text, text};
        QByteArray line = probeprotocol::answerLine(7, sent);
        QCOMPARE(line.count('\n'), 1);
        QCOMPARE(line.count('\t'), 4);
        probeprotocol::Answer got;
        QVERIFY(probeprotocol::parseAnswer(line.chopped(1), &id, &got));
        QCOMPARE(id, quint64(7));
        QCOMPARE(got.supported, false);
        QCOMPARE(got.duration, text);
        QCOMPARE(got.reason, text);
        QCOMPARE(got.tracks, text);

        // An answer without the tracks field reads as one with no tracks.
        QVERIFY(probeprotocol::parseAnswer("3\tyes\t00:00:01\t", &id, &got));
        QCOMPARE(got.duration, QStringLiteral("00:00:01"));
        QVERIFY(got.tracks.isEmpty());
    }

    // A file whose open hangs ties up one helper, not two: the idle helper
    // that takes it over from the busy one's queue has it dropped there,
    // and every file is answered once. The real helper, files held by leases.
    void hungFileTiesOneHelper()
    {
#ifndef Q_OS_LINUX
        QSKIP("Linux only: file leases and /proc");
#else
        quint64 number = 0;
        QVERIFY(probeprotocol::parseDrop(probeprotocol::dropLine(42).chopped(1), &number));
        QCOMPARE(number, quint64(42));
        QVERIFY(probeprotocol::parseDropped(probeprotocol::droppedLine(43).chopped(1), &number));
        QCOMPARE(number, quint64(43));
        for (const char *bad : {"drop", "drop ", "drop x", "drop -1", "dropped 1", "1\tdropped\t", "\tdropped"})
            QVERIFY2(!probeprotocol::parseDrop(bad, &number) && !probeprotocol::parseDropped(bad, &number), bad);

        // A lease holds for the lease-break time, and a helper's state is
        // read from /proc/<pid>/syscall.
        QFile breakTime(QStringLiteral("/proc/sys/fs/lease-break-time"));
        if (!breakTime.open(QIODevice::ReadOnly) || breakTime.readAll().trimmed().toInt() < 30)
            QSKIP("leases here are broken too soon to hold a file");
        if (!QFile(QStringLiteral("/proc/self/syscall")).open(QIODevice::ReadOnly))
            QSKIP("no /proc/<pid>/syscall here");

        QTemporaryDir work;
        QVERIFY(work.isValid());
        QStringList files;
        for (const char *name : {"slow.mp4", "c.mp4", "hung.mp4", "d.mp4"}) {
            files << work.filePath(QLatin1String(name));
            QVERIFY(QFile::copy(m_clip, files.last()));
        }
        const auto previous = std::signal(SIGIO, SIG_IGN);
        const auto restore = qScopeGuard([previous] { std::signal(SIGIO, previous); });
        Lease slow(files.at(0));
        Lease hung(files.at(2));
        if (!slow.held() || !hung.held())
            QSKIP("this file system gives no leases");
        const QList<QPair<QString, const Lease *>> leases{{QStringLiteral("slow.mp4"), &slow},
                                                          {QStringLiteral("hung.mp4"), &hung}};
        const auto states = [&] {
            QStringList out;
            for (const qint64 pid : testsupport::childProcesses())
                if (pid != m_helper.processId())
                    out << helperState(pid, leases);
            out.sort();
            return out;
        };

        ProbePool pool(ProbePool::findHelper());
        pool.setSize(2);
        pool.setAnswerLimit(600000);
        QHash<quint64, int> answers;
        connect(&pool, &ProbePool::answered, this, [&answers](quint64 id) { ++answers[id]; });
        QSignalSpy failed(&pool, &ProbePool::failed);
        // The first helper gets slow and hung, the second c and d.
        QList<quint64> ids;
        for (const QString &file : std::as_const(files))
            ids << pool.submit(file);
        QTRY_VERIFY_WITH_TIMEOUT(answers.contains(ids.at(1)) && answers.contains(ids.at(3)), 60000);
        // The second has taken hung over and waits on it.
        QTRY_COMPARE_WITH_TIMEOUT(states(), (QStringList{"waits for hung.mp4", "waits for slow.mp4"}), 30000);
        slow.release();
        QTRY_VERIFY_WITH_TIMEOUT(answers.contains(ids.at(0)), 30000);
        // The first, done with slow, never starts on hung.
        QTRY_COMPARE_WITH_TIMEOUT(states(), (QStringList{"idle", "waits for hung.mp4"}), 30000);
        hung.release();
        QTRY_VERIFY_WITH_TIMEOUT(answers.contains(ids.at(2)), 30000);
        QCOMPARE(answers, (QHash<quint64, int>{{ids.at(0), 1}, {ids.at(1), 1}, {ids.at(2), 1}, {ids.at(3), 1}}));
        QVERIFY(failed.isEmpty());
        QSignalSpy ended(&pool, &ProbePool::allEnded);
        pool.endAll();
        QVERIFY(ended.wait(30000));
#endif
    }

    void malformedAnswers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no number") << QByteArray("yes\t00:00:01\t");
        QTest::newRow("three fields") << QByteArray("1\tyes\t00:00:01");
        QTest::newRow("six fields") << QByteArray("1\tyes\t\t\t\t");
        QTest::newRow("signed number") << QByteArray("-1\tyes\t\t");
        QTest::newRow("number with a space") << QByteArray(" 1\tyes\t\t");
        QTest::newRow("number too large") << QByteArray("18446744073709551616\tyes\t\t");
        QTest::newRow("unknown verdict") << QByteArray("1\tmaybe\t\t");
        QTest::newRow("lone backslash") << QByteArray("1\tyes\t00:00:01\\\t");
        QTest::newRow("unknown escape") << QByteArray("1\tno\t\t\\x");
    }

    void malformedAnswers()
    {
        QFETCH(QByteArray, line);
        quint64 id = 0;
        probeprotocol::Answer answer;
        QVERIFY(!probeprotocol::parseAnswer(line, &id, &answer));
    }

    // The helper's verdict is the encoder probe's on every input, and its
    // length text is the file list's.
    void verdictMatchesTheEncoder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("supported");

        QRandomGenerator gen(77);
        QByteArray noise(48 * 1024, Qt::Uninitialized);
        gen.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);

        QTest::newRow("mp4 clip") << m_clip << true;
        QTest::newRow("mkv clip") << m_mkv << true;
        QTest::newRow("text named .avi") << writeFile("notes.avi", "Shopping list:\r\nmilk\r\n") << false;
        QTest::newRow("random bytes") << writeFile("noise.mkv", noise) << false;
        QTest::newRow("zero bytes") << writeFile("zero.mp4", QByteArray()) << false;
        QTest::newRow("truncated mp4") << writeFile("cut.mp4", head(m_clip, 0.3)) << false;
        QTest::newRow("truncated mkv") << writeFile("cut.mkv", head(m_mkv, 0.3)) << true;
        QTest::newRow("mp3 renamed .mp4") << writeFile("tone.mp4", head(m_mp3, 1.0)) << true;
        QDir().mkpath(path("folder.mkv"));
        QTest::newRow("folder named .mkv") << path("folder.mkv") << true;
        QFile::link(path("nowhere.mp4"), path("dangling.mp4"));
        QTest::newRow("dangling link") << path("dangling.mp4") << true;
        QTest::newRow("missing") << path("missing.mp4") << true;
        QTest::newRow("name with line end, tab and backslash")
            << writeFile("odd\nname\t\\x.mp4", head(m_clip, 1.0)) << true;
    }

    void verdictMatchesTheEncoder()
    {
        QFETCH(QString, file);
        QFETCH(bool, supported);
        const QByteArray tag = QTest::currentDataTag();
        if (tag == "dangling link")
            KV_LINUX_ONLY("symbolic links");
        if (tag == "name with line end, tab and backslash")
            KV_LINUX_ONLY("Windows refuses such a name");
        const probeprotocol::Answer answer = ask(file);
        QCOMPARE(encoderSays(file), supported);
        QVERIFY2(answer.supported == supported, qPrintable(answer.reason));
        QCOMPARE(answer.duration, GetMediaDuration(file));
        if (!supported)
            QVERIFY(!answer.reason.isEmpty());
    }

    // Files as real folders hold them. The helper, and the encoder's probe
    // that stands in after a helper's crash, say yes to every file the
    // encoder decodes two seconds of, and no to what holds no picture or
    // sound a decoder can read, though libavformat opens it at a guess;
    // both list the same tracks.
    void verdictOnRealWorldFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("supported");

        QTest::newRow("valid clip") << m_clip << true;
        // A transport stream whose first packets are damaged: the encoder
        // finds the next sync byte.
        const QString ts = path("clip.ts");
        testsupport::makeClip(ts, 2.4);
        QByteArray damaged = head(ts, 1.0);
        for (int i = 0; i < 3 * 188 && i < damaged.size(); ++i)
            damaged[i] = char(0x5a);
        QTest::newRow("clip with a bad header") << writeFile("damaged.ts", damaged) << true;
        // Lines of 188 characters that start with "G", as the sync byte of
        // a transport stream packet does.
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "G" + QByteArray(186, char('a' + i % 26)) + "\n";
        QTest::newRow("text that starts like a TS packet") << writeFile("style.ts", text) << false;
        QByteArray lyrics;
        for (int i = 0; i < 30; ++i)
            lyrics += QStringLiteral("[00:%1.00]la la la\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        QTest::newRow("lyrics text") << writeFile("song.lrc", lyrics) << false;
        const QString subtitles = writeFile("words.srt", "1\n00:00:00,000 --> 00:00:02,000\nHello\n\n"
                                                         "2\n00:00:02,000 --> 00:00:04,000\nWorld\n");
        const QString subtitleOnly = path("subtitles only.mkv");
        testsupport::runEncoder({"-i", subtitles, "-c:s", "srt", subtitleOnly});
        QTest::newRow("subtitle-only file") << subtitleOnly << false;
        const QString audioOnly = path("audio only.m4a");
        testsupport::makeClip(audioOnly, 2.4, {"-vn", "-c:a", "aac"});
        QTest::newRow("audio-only file") << audioOnly << true;
        QTest::newRow("mp3") << m_mp3 << true;
    }

    void verdictOnRealWorldFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, supported);
        QVERIFY(QFileInfo::exists(file));
        // The encoder's side: two seconds of its pictures and sound decode.
        const testsupport::ProgramResult decoded = testsupport::runProgram(
            testsupport::realEncoder(), {"-v", "error", "-i", file, "-t", "2", "-map", "0:v?", "-map", "0:a?",
                                         "-f", "null", "-"});
        QCOMPARE(decoded.exitCode == 0, supported);
        const probeprotocol::Answer answer = ask(file);
        QVERIFY2(answer.supported == supported, qPrintable(answer.reason));
        if (!supported)
            QVERIFY(!answer.reason.isEmpty());
        QString encoderTracks;
        QCOMPARE(encoderSays(file, &encoderTracks), supported);
        QCOMPARE(encoderTracks, answer.tracks);

        // Through the adder the file is a row either way, with the helper or
        // measured by the encoder: waiting with its tracks, or "Unkown Format".
        addWithAndWithoutHelper(file, [&](const FileListModel &model, const RecordingSink &) {
            if (model.rowCount() == 1) {
                QCOMPARE(model.row(0).State, supported ? RowState::Waiting : RowState::Unsupported);
                QCOMPARE(model.row(0).Tracks, answer.tracks);
            } else {
                QVERIFY(file.endsWith(QLatin1String(".mp3"))); // of an excluded type
            }
        });
    }

    // MediaInfoLib knows no length for a Theora-only Ogg or an animated GIF;
    // libavformat's counts there, and MediaInfoLib's wherever it has one.
    void lengthWhereMediaInfoHasNone_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("encoderArgs");
        QTest::addColumn<bool>("mediaInfoKnows");
        const QString picture = QStringLiteral("testsrc=size=64x48:rate=10:duration=3");
        QTest::newRow("Theora .ogv") << path("film.ogv")
                                     << QStringList{"-f", "lavfi", "-i", picture, "-c:v", "libtheora"} << false;
        QTest::newRow("animated GIF") << path("moving.gif") << QStringList{"-f", "lavfi", "-i", picture} << false;
        QTest::newRow("mp4") << path("known.mp4") << QStringList{"-f", "lavfi", "-i", picture, "-c:v", "mpeg4"}
                             << true;
    }

    void lengthWhereMediaInfoHasNone()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, encoderArgs);
        QFETCH(bool, mediaInfoKnows);
#ifdef _WIN32
        if (encoderArgs.contains(QStringLiteral("libtheora")))
            QSKIP("the Windows encoder is built without libtheora (the GIF row reads the same way)");
#endif
        QVERIFY(testsupport::runEncoder(encoderArgs + QStringList{file}));
        QCOMPARE(GetMediaDuration(file) != QLatin1String("Error"), mediaInfoKnows);
        const probeprotocol::Answer answer = ask(file);
        QVERIFY(answer.supported);
        QCOMPARE(answer.duration, QStringLiteral("00:00:03"));
    }

    // The tracks of a file, in its order, with what a conversion needs to
    // know of each.
    void tracksAreReported()
    {
        const QString subtitles = writeFile("two.srt", "1\n00:00:00,000 --> 00:00:01,000\nHi\n");
        const QString file = path("tracks.mkv");
        QVERIFY(testsupport::runEncoder(
            {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
             "-i", subtitles, "-filter_complex", "[1]asplit[a][b];[b]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[s]",
             "-map", "0:v", "-map", "[a]", "-map", "[s]", "-map", "2", "-c:v", "mpeg4", "-c:a", "ac3", "-c:s", "srt",
             "-disposition:a:1", "default", "-disposition:a:0", "0", file}));
        const probeprotocol::Answer answer = ask(file);
        QList<SourceTrack> tracks;
        QVERIFY2(tracksFromText(answer.tracks, &tracks), qPrintable(answer.tracks));
        QCOMPARE(tracks.size(), 4);
        QCOMPARE(tracks.at(0).kind, SourceTrack::Kind::Video);
        QCOMPARE(tracks.at(0).codec, QStringLiteral("mpeg4"));
        QCOMPARE(tracks.at(1).kind, SourceTrack::Kind::Audio);
        QCOMPARE(tracks.at(1).channels, 1);
        QVERIFY(!tracks.at(1).isDefault);
        QCOMPARE(tracks.at(2).channels, 6);
        QVERIFY(tracks.at(2).isDefault);
        QCOMPARE(tracks.at(3).kind, SourceTrack::Kind::Subtitle);
        QVERIFY(tracks.at(3).textSubtitle);
        QVERIFY(hasMovingPicture(tracks));
        // The encoder's probe lists the same.
        QString listed;
        QVERIFY(encoderSays(file, &listed));
        QCOMPARE(listed, answer.tracks);
    }

    // A pipe or a device is never opened: the helper answers at once, and
    // through the adder both roads give the same error and no row.
    void pipesAndDevicesAreNeverOpened_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
#ifdef _WIN32
        QTest::newRow("none on Windows") << QString() << QString();
#else
        const QString fifo = path("pipe.mkv");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::newRow("named pipe") << fifo << "is a named pipe";
        const QString device = path("device.mkv");
        QFile::link(QStringLiteral("/dev/zero"), device);
        QTest::newRow("device") << device << "is a device";
#endif
    }

    void pipesAndDevicesAreNeverOpened()
    {

        KV_LINUX_ONLY("named pipes and /dev/zero");
        QFETCH(QString, file);
        QFETCH(QString, what);
        const probeprotocol::Answer answer = ask(file);
        QVERIFY(answer.supported);
        QVERIFY(answer.duration.isEmpty());

        addWithAndWithoutHelper(file, [&](const FileListModel &model, const RecordingSink &sink) {
            QCOMPARE(model.rowCount(), 0);
            QCOMPARE(sink.texts(),
                     QStringList{QStringLiteral("An error occured while Adding File\r%1: %2").arg(file, what)});
        });
    }

    // The same files through the adder, once with the helper and once with
    // only the encoder (the helper cannot start): the same rows, in the same
    // order, with the same messages.
    void adderGivesTheSameRowsEitherWay()
    {
        QStringList files{m_clip, writeFile("a-notes.avi", "plain text\n"), writeFile("z-zero.mkv", {}),
                          path("folder.mkv"), path("dangling.mp4"), m_mkv, m_clip};
#ifdef _WIN32
        // No symbolic links there (QFile::link made a shortcut file).
        const bool links = false;
        files.removeAll(path("dangling.mp4"));
#else
        const bool links = true;
#endif
        QList<QStringList> rows;
        QList<QStringList> messages;
        for (const char *helper : {"", "/nonexistent/kestrovid-probe"}) {
            qputenv("KESTROVID_PROBE", helper);
            RecordingSink sink;
            FileListModel model;
            FileAdder adder(&model);
            adder.addChoice(files);
            QTRY_VERIFY_WITH_TIMEOUT(!adder.isBusy(), 60000);
            QStringList seen;
            for (const FileRow &r : model.rows())
                seen << r.FilePath + QLatin1Char('|') + FileListModel::statusText(r.State, r.Progress) + QLatin1Char('|') + r.FileSize;
            rows << seen;
            messages << sink.texts();
        }
        qunsetenv("KESTROVID_PROBE");
        QCOMPARE(rows.at(0).size(), 4);
        QCOMPARE(rows.at(0), rows.at(1));
        // The helper that cannot start is said once; the rest is the same.
        const QString noHelper = QStringLiteral("The probe helper ") + testsupport::shown("/nonexistent/kestrovid-probe")
                                 + QStringLiteral(" could not start; the files are measured without it.");
        QCOMPARE(messages.at(1).count(noHelper), 1);
        messages[1].removeAll(noHelper);
        QCOMPARE(messages.at(0), messages.at(1));
        const QString error = QStringLiteral("An error occured while Adding File\r");
        QStringList expected{error + testsupport::shown(path("folder.mkv")) + QStringLiteral(": is a folder")};
        if (links)
            expected << error + path("dangling.mp4") + QStringLiteral(": no such file");
        expected << QStringLiteral("Some files are not supported or already exist and will not be added");
        QCOMPARE(messages.at(0), expected);
    }
};

QTEST_GUILESS_MAIN(TestProbeHelper)
#include "tst_probe_helper.moc"
