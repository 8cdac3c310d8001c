// kestrovid-probe, the real helper, beside the encoder probe it stands in for.
#include "CVideoConv.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "MediaFacts.h"
#include "ProbePool.h"
#include "ProbeProtocol.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using testsupport::RecordingSink;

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

    static bool encoderSays(const QString &file)
    {
        CVideoConv probe;
        QSignalSpy spy(&probe, &CVideoConv::FileSupported);
        probe.IsFileSupported(file);
        if (!spy.wait(60000))
            return false;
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

        const probeprotocol::Answer sent{false, text, text};
        QByteArray line = probeprotocol::answerLine(7, sent);
        QCOMPARE(line.count('\n'), 1);
        QCOMPARE(line.count('\t'), 3);
        probeprotocol::Answer got;
        QVERIFY(probeprotocol::parseAnswer(line.chopped(1), &id, &got));
        QCOMPARE(id, quint64(7));
        QCOMPARE(got.supported, false);
        QCOMPARE(got.duration, text);
        QCOMPARE(got.reason, text);
    }

    void malformedAnswers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no number") << QByteArray("yes\t00:00:01\t");
        QTest::newRow("three fields") << QByteArray("1\tyes\t00:00:01");
        QTest::newRow("five fields") << QByteArray("1\tyes\t\t\t");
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
        const probeprotocol::Answer answer = ask(file);
        QCOMPARE(encoderSays(file), supported);
        QVERIFY2(answer.supported == supported, qPrintable(answer.reason));
        QCOMPARE(answer.duration, GetMediaDuration(file));
        if (!supported)
            QVERIFY(!answer.reason.isEmpty());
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

        for (const char *helper : {"", "/nonexistent/kestrovid-probe"}) {
            qputenv("KESTROVID_PROBE", helper);
            RecordingSink sink;
            FileListModel model;
            FileAdder adder(&model);
            adder.addDroppedFiles({file});
            QTRY_VERIFY_WITH_TIMEOUT(!adder.isBusy(), 30000);
            QCOMPARE(model.rowCount(), 0);
            QCOMPARE(sink.texts(),
                     QStringList{QStringLiteral("An error occured while Adding File\r%1: %2").arg(file, what)});
        }
        qunsetenv("KESTROVID_PROBE");
    }

    // The same files through the adder, once with the helper and once with
    // only the encoder (the helper cannot start): the same rows, in the same
    // order, with the same messages.
    void adderGivesTheSameRowsEitherWay()
    {
        QStringList files{m_clip, writeFile("a-notes.avi", "plain text\n"), writeFile("z-zero.mkv", {}),
                          path("folder.mkv"), path("dangling.mp4"), m_mkv, m_clip};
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
        QCOMPARE(messages.at(0), messages.at(1));
        const QString error = QStringLiteral("An error occured while Adding File\r");
        QCOMPARE(messages.at(0),
                 (QStringList{error + path("folder.mkv") + QStringLiteral(": is a folder"),
                              error + path("dangling.mp4") + QStringLiteral(": no such file"),
                              QStringLiteral("Some files are not supported or already exist and will not be added")}));
    }
};

QTEST_GUILESS_MAIN(TestProbeHelper)
#include "tst_probe_helper.moc"
