#include "FileAdder.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "MediaFacts.h"
#include "PathUtil.h"
#include "TestSupport.h"
#include "UrlUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QThread>

#ifdef Q_OS_UNIX
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

using testsupport::RecordingSink;
using testsupport::writeText;

namespace {

const QString NotAdded = QStringLiteral("Some files are not supported or already exist and will not be added");
const QString FolderEmpty = QStringLiteral("Selected Folder is empty.");
const QString AddError = QStringLiteral("An error occured while Adding File\r");

// AddError ends in a carriage return and the path follows directly: for /x/gone.mp4 and "no such
// file" the result is AddError, then "/x/gone.mp4: no such file". The tests compare the sink's
// texts whole, so each character counts.
QString addError(const QString &path, const char *what)
{
    return AddError + path + QStringLiteral(": ") + QLatin1String(what);
}
const QColor Red(220, 10, 10);

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result();
}

QStringList paths(const FileListModel &m)
{
    QStringList out;
    for (const FileRow &r : m.rows())
        out << r.FilePath;
    return out;
}

// Fails the test if the model is changed on any thread but the GUI thread.
struct ThreadWatch
{
    // The connections are direct, so the check runs on whichever thread emits the signal; a queued
    // one would run on the model's thread and hide a change made elsewhere. The lambda keeps a
    // pointer to this object, so the watch must live as long as the model can change: tests
    // declare it after the model and before the adder, and the adder is then destroyed first.
    explicit ThreadWatch(FileListModel *m)
    {
        auto check = [this] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offThread = true;
        };
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m, check, Qt::DirectConnection);
        QObject::connect(m, &QAbstractItemModel::dataChanged, m, check, Qt::DirectConnection);
    }
    bool offThread = false;
};

} // namespace

class TestFileAdder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip;    // mp4, 2.4 s
    QString m_avi;     // avi, 1.2 s
    QString m_mp3;     // audio only

    // As the list shows it: with the platform's separators.
    QString path(const QString &name) const { return testsupport::shown(m_dir.filePath(name)); }

    // QFile::copy refuses an existing target, so an earlier copy is removed first. The return
    // value is the path, so calls can be written straight into a list of files, or a null string
    // when the copy failed. Without a second argument the 2.4 s mp4 is copied.
    QString copyClip(const QString &to, const QString &from = QString())
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::copy(from.isEmpty() ? m_clip : from, to))
            return QString();
        return to;
    }

    // Runs the event loop in steps of 10 ms until the adder is idle, and returns false when the
    // time runs out first. The named pipe test passes a shorter limit, so that a blocked read is
    // told sooner.
    static bool waitIdle(FileAdder &adder, int timeoutMs = 120000)
    {
        QElapsedTimer t;
        t.start();
        while (adder.isBusy() && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        return !adder.isBusy();
    }

    // A stand-in script in dir whose body logs "start <file> <pid>" to
    // probes.log and, for names with "slow", waits for a file named release;
    // `head` sets $f, `rest` ends the body.
    static QString standIn(const QString &dir, const QString &head, const QString &rest)
    {
        // The .arg() call binds to the middle text alone, so a %1 in `head` or `rest` stays as it
        // is and the caller has to fill it, as fakeHelper does. $$ is the shell's own process
        // number: a script run once per file logs a new one each time, while a looping helper logs
        // the same one for all its files. The wait looks for the release file every 0.02 s.
        return testsupport::writeFakeEncoder(
            dir, head + QStringLiteral("echo \"start $f $$\" >> '%1'\n"
                                       "case \"$f\" in *slow*) while [ ! -e '%2' ]; do sleep 0.02; done;; esac\n")
                            .arg(QDir(dir).filePath(QStringLiteral("probes.log")),
                                 QDir(dir).filePath(QStringLiteral("release")))
                     + rest);
    }

    // A stand-in encoder for probes: calls names with "bad" unreadable.
    static QString fakeProbe(const QString &dir)
    {
        // Both outcomes exit with 1, so only the text tells them apart: a real encoder given an
        // input and no output also fails, after describing the input. The file name is taken from
        // the second argument.
        return standIn(dir, QStringLiteral("f=\"$2\"\n"),
                       QStringLiteral("case \"$f\" in *bad*) echo \"$f: Invalid data found when processing input\"; "
                                      "exit 1;; esac\n"
                                      "echo \"Input #0, avi, from '$f':\"\n"
                                      "echo 'At least one output file must be specified'\n"
                                      "exit 1\n"));
    }

    // A stand-in probe helper with the same manners, logging to the same
    // file, and "answered <file>" once it has answered. It reads one line at
    // a time, so a drop always comes after its answer and is passed over.
    static QString fakeHelper(const QString &dir)
    {
        // `head` opens a loop over requests of the form number, tab, file name, and the "done" in
        // `rest` closes it, so the shared middle part runs once per request. Splitting on the tab
        // alone keeps spaces in names, and -r keeps backslashes. An answer repeats the number,
        // then gives yes or no, a length and a message, with tabs between. A name with "slow"
        // blocks the whole helper, and so the requests behind it.
        return standIn(dir, QStringLiteral("while IFS=\"$(printf '\\t')\" read -r id f; do\n"
                                           "case \"$id\" in drop*) continue;; esac\n"),
                       QStringLiteral("case \"$f\" in *bad*) printf '%s\\tno\\tError\\tInvalid data\\n' \"$id\";;\n"
                                      "*) printf '%s\\tyes\\t00:00:02\\t\\n' \"$id\";; esac\n"
                                      "echo \"answered $f\" >> '%1'\n"
                                      "done\n")
                           .arg(QDir(dir).filePath(QStringLiteral("probes.log"))));
    }

    // The encoder and the helper both replaced by stand-ins.
    void useStandIns(const QString &dir)
    {
        // Both scripts share one folder, so whichever of them probes a file, the entry lands in
        // the same probes.log and the wait is for the same release file.
        qputenv("KESTROVID_FFMPEG", fakeProbe(dir).toLocal8Bit());
        qputenv("KESTROVID_PROBE", fakeHelper(dir).toLocal8Bit());
    }

    // The log's lines that begin with the word ("start <file> <pid>", "answered <file>").
    static QStringList logLines(const QString &dir, const QString &word)
    {
        QFile f(QDir(dir).filePath(QStringLiteral("probes.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList found;
        for (const QString &line : lines)
            if (line.startsWith(word + QLatin1Char(' ')))
                found << line;
        return found;
    }
    // The files probed, in the order their probes started.
    static QStringList probeLog(const QString &dir)
    {
        QStringList files;
        // mid(6) drops "start " and the section drops the last field, the process number, so names
        // with spaces survive: "start /w/1 slow.mp4 4711" gives "/w/1 slow.mp4".
        for (const QString &line : logLines(dir, QStringLiteral("start")))
            files << line.mid(6).section(QLatin1Char(' '), 0, -2);
        return files;
    }
    // The processes that probed.
    static QSet<QString> probers(const QString &dir)
    {
        QSet<QString> pids;
        for (const QString &line : logLines(dir, QStringLiteral("start")))
            pids.insert(line.section(QLatin1Char(' '), -1));
        return pids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings inherited from the caller's environment would replace the real encoder, so they
        // go before realEncoder() is asked.
        qunsetenv("KESTROVID_FFMPEG");
        qunsetenv("KESTROVID_PROBE");
        QVERIFY(!testsupport::realEncoder().isEmpty());
        m_clip = path(QStringLiteral("src/clip.mp4"));
        m_avi = path(QStringLiteral("src/clip.avi"));
        m_mp3 = path(QStringLiteral("src/tone.mp3"));
        QDir().mkpath(path(QStringLiteral("src")));
        QVERIFY(testsupport::makeClip(m_clip, 2.4));
        QVERIFY(testsupport::makeClip(m_avi, 1.2,
                                      {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                       QStringLiteral("mp3")}));
        QVERIFY(testsupport::makeClip(m_mp3, 1.0, {QStringLiteral("-vn"), QStringLiteral("-c:a"),
                                                   QStringLiteral("libmp3lame")}));
    }

    void cleanup()
    {
        qunsetenv("KESTROVID_FFMPEG");
        qunsetenv("KESTROVID_PROBE");
    }

    void cleanupTestCase() { QTRY_VERIFY_WITH_TIMEOUT(testsupport::childProcesses().isEmpty(), 30000); }

    // Each input alone as one choice, through the real encoder.
    void oneFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content"); // clip, avi, mp3, zero, text, truncated, random, vanish
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QStringList>("messages");

        const QString waiting = QStringLiteral("Waiting Conversion");
        const QString unknown = QStringLiteral("Unkown Format");
        const QStringList none;
        const QStringList refused{NotAdded};
        QTest::newRow("mp4 clip") << "good.mp4" << "clip" << true << waiting << "00:00:02" << none;
        QTest::newRow("avi clip, upper-case extension") << "GOOD.AVI" << "avi" << true << waiting << "00:00:01" << none;
        // A broken file with a video extension is still listed, in red and with "Error" for its
        // length, and gives no message; compare the refused rows further down, whose types are
        // excluded or absent.
        QTest::newRow("zero-byte file") << "zero.avi" << "zero" << true << unknown << "Error" << none;
        QTest::newRow("text saved as avi") << "notes.avi" << "text" << true << unknown << "Error" << none;
        QTest::newRow("truncated mp4") << "cut.mp4" << "truncated" << true << unknown << "Error" << none;
        QTest::newRow("random bytes as mkv") << "noise.mkv" << "random" << true << unknown << "Error" << none;
        // "vanished" only marks the place: the real text holds the full path, which oneFile()
        // fills in once it knows it.
        QTest::newRow("vanished before the probe") << "gone.mp4" << "vanish" << false << "" << ""
                                                   << QStringList{QStringLiteral("vanished"), NotAdded};
        QTest::newRow("spaces") << "my holiday clip.mp4" << "clip" << true << waiting << "00:00:02" << none;
        QTest::newRow("quotes") << "it's \"quoted\".mp4" << "clip" << true << waiting << "00:00:02" << none;
        QTest::newRow("dollar and backtick") << "$HOME `x` $(y).mp4" << "clip" << true << waiting << "00:00:02"
                                             << none;
        QTest::newRow("unicode") << QStringLiteral("фильм ünï 日本.mp4") << "clip" << true << waiting << "00:00:02"
                                 << none;
        QTest::newRow("leading dash") << "-i.mp4" << "clip" << true << waiting << "00:00:02" << none;
        // One .arg() fills all four %1, making four nested folders of 90 letters: over 360
        // characters in all, while each single name stays below the usual limit of 255 bytes.
        QTest::newRow("very long path")
            << QString(QStringLiteral("%1/%1/%1/%1/long.mp4")).arg(QString(90, QLatin1Char('d'))) << "clip" << true
            << waiting << "00:00:02" << none;
        QTest::newRow("excluded extension") << "tone.mp3" << "mp3" << false << "" << "" << refused;
        // A moving picture is kept whatever its excluded type says.
        QTest::newRow("excluded upper case, real video") << "film.EXE" << "clip" << true << waiting << "00:00:02"
                                                         << none;
        QTest::newRow("prefix of an excluded extension, real video") << "movie.mp" << "clip" << true << waiting
                                                                     << "00:00:02" << none;
        QTest::newRow("excluded extension, text") << "notes.txt" << "text" << false << "" << "" << refused;
        // Unlike in the .EXE row, a moving picture does not save this one: with no type at all in
        // its name, the clip is refused.
        QTest::newRow("no extension") << "movie" << "clip" << false << "" << "" << refused;
    }

    void oneFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(bool, added);
        QFETCH(QString, status);
        QFETCH(QString, duration);
        QFETCH(QStringList, messages);
        if (name.contains(QLatin1Char('"')))
            KV_LINUX_ONLY("Windows refuses quotes in names");

        const QString file = path(QStringLiteral("one/") + name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile::remove(file);
        if (content == QLatin1String("clip") || content == QLatin1String("vanish")) {
            QVERIFY(!copyClip(file).isEmpty());
        } else if (content == QLatin1String("avi")) {
            QVERIFY(!copyClip(file, m_avi).isEmpty());
        } else if (content == QLatin1String("mp3")) {
            QVERIFY(!copyClip(file, m_mp3).isEmpty());
        } else {
            // f lives only in this block, so it is flushed and closed before the hash is taken
            // below; "zero" matches no branch and leaves the file empty.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (content == QLatin1String("text")) {
                f.write("Shopping list:\r\nmilk\r\nbread\r\n");
            } else if (content == QLatin1String("truncated")) {
                QFile whole(m_clip);
                QVERIFY(whole.open(QIODevice::ReadOnly));
                f.write(whole.read(whole.size() / 3));
            } else if (content == QLatin1String("random")) {
                QRandomGenerator gen(4242);
                QByteArray bytes(64 * 1024, Qt::Uninitialized);
                gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
                f.write(bytes);
            }
        }
        const QByteArray before = hashOf(file);
        const qint64 size = QFileInfo(file).size();

        RecordingSink sink;
        FileListModel model;
        ThreadWatch watch(&model);
        FileAdder adder(&model);
        adder.addChoice({file});
        if (content == QLatin1String("vanish"))
            QVERIFY(QFile::remove(file)); // gone before anything ran
        QVERIFY(waitIdle(adder));

        messages.replaceInStrings(QStringLiteral("vanished"), addError(file, "no such file"));
        QCOMPARE(sink.texts(), messages);
        for (const auto &m : sink.messages) {
            QCOMPARE(m.first, m.second == NotAdded ? MessageKind::Exclamation : MessageKind::Error);
        }
        QVERIFY(!watch.offThread);
        QCOMPARE(model.rowCount(), added ? 1 : 0);
        if (added) {
            const FileRow &row = model.row(0);
            QCOMPARE(row.FilePath, file);
            QCOMPARE(row.ID, 0);
            QCOMPARE(row.CheckBox, 0);
            QCOMPARE(FileListModel::statusText(row.State, row.Progress), status);
            QCOMPARE(row.Duration, duration);
            QCOMPARE(row.FileSize, FormatFileSize(size));
            // Red goes to the status and duration cells alone; QColor() is an invalid colour,
            // meaning that the cell has none of its own.
            const bool red = status == QLatin1String("Unkown Format");
            QCOMPARE(model.cellColor(0, FileListModel::ColStatus), red ? Red : QColor());
            QCOMPARE(model.cellColor(0, FileListModel::ColDuration), red ? Red : QColor());
            QCOMPARE(model.cellColor(0, FileListModel::ColFilePath), QColor());
        }
        if (content != QLatin1String("vanish"))
            QCOMPARE(hashOf(file), before); // the source is never touched
        else
            QVERIFY(!QFile::exists(file));
    }

#ifdef Q_OS_UNIX
    void namedPipeIsRefusedWithoutWaiting()
    {
        // Nobody ever writes to it: reading it would wait for ever.
        const QString fifo = path(QStringLiteral("pipe.mp4"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        // Opening a pipe to read normally blocks until someone opens it to write, so the kind of
        // file has to be found out first. The shorter limit of 20 s makes a blocked read fail
        // soon. A drop gives no summary, but this error is still told, and it is the only text.
        adder.addDroppedFiles({fifo});
        QVERIFY(waitIdle(adder, 20000));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(sink.texts(), QStringList{addError(fifo, "is a named pipe")});
    }
#endif

    void duplicatesAndMessageOncePerChoice()
    {
        const QString a = copyClip(path(QStringLiteral("dup/a.mp4")));
        const QString b = copyClip(path(QStringLiteral("dup/b.mp4")));
        const QString c = copyClip(path(QStringLiteral("dup/c.mp4")));
        const QString t = path(QStringLiteral("dup/t.txt"));
        QVERIFY(writeText(t, "not a clip\n"));
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        QSignalSpy finished(&adder, &FileAdder::choiceFinished);

        // Inside one choice a repeat is refused like any duplicate; one message.
        adder.addChoice({a, b, a, t, c, b});
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), (QStringList{a, b, c}));
        QCOMPARE(sink.texts(), QStringList{NotAdded});
        QCOMPARE(finished.count(), 1);
        // Of the six entries a, b and c are added, and the second a, t and the second b are
        // refused, so the signal carries 3 and 3.
        QCOMPARE(finished.at(0).at(0).toInt(), 3);
        QCOMPARE(finished.at(0).at(1).toInt(), 3);

        // Against the list, case-sensitive; a doubled separator is repaired first.
        sink.clear();
        const QString upper = copyClip(path(QStringLiteral("dup/A.mp4")));
        // Turns dup/b.mp4 into dup//b.mp4, which has to be recognised as the b already listed.
        QString doubled = b;
        doubled.insert(doubled.lastIndexOf(QDir::separator()), QDir::separator());
        // With more than one entry the first is the folder and the rest are names in it; the
        // single entry further down is a whole path. A.mp4 is new and c.mp4 is a repeat. The next
        // choice is handed over before anything has waited for this one, and each still has to
        // give its own summary.
        adder.AddMultipleFiles({path(QStringLiteral("dup")), QStringLiteral("A.mp4"), QStringLiteral("c.mp4")});
        adder.addChoice({doubled});
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), (QStringList{a, b, c, upper}));
        QCOMPARE(sink.texts(), (QStringList{NotAdded, NotAdded})); // once for each choice

        // A choice where everything is added says nothing.
        sink.clear();
        adder.AddMultipleFiles({copyClip(path(QStringLiteral("dup/d.mp4")))});
        QVERIFY(waitIdle(adder));
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(sink.texts().isEmpty());
    }

    // A file whose name is not UTF-8 is found in its folder and added under
    // its own bytes, measured like any other.
    void folderWithANameThatIsNotUtf8()
    {
#ifdef _WIN32
        QSKIP("Windows keeps names in UTF-16");
#else
        const QString folder = path(QStringLiteral("raw names"));
        QVERIFY(QDir().mkpath(folder));
        // The bytes ff and fe occur in no valid UTF-8. The space after \xfe matters to the
        // compiler too: a hex escape takes in each hex digit that follows, so without it the a of
        // "archive" would join the number. The file is made through ::open, so that these bytes
        // reach the disk unchanged.
        const QByteArray name = QFile::encodeName(folder) + "/old \xff\xfe archive.mp4";
        const QByteArray clip = testsupport::readAll(m_clip);
        const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        // A failed check returns from the test at once, so the guard removes the file on each way
        // out, by its raw bytes.
        const auto cleanUp = qScopeGuard([name] { ::unlink(name.constData()); });
        QCOMPARE(::write(fd, clip.constData(), size_t(clip.size())), ssize_t(clip.size()));
        ::close(fd);
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addFolder(folder);
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), QStringList{pathFromLocal(name)});
        QCOMPARE(localPath(model.rows().at(0).FilePath), name);
        QCOMPARE(FileListModel::statusText(model.rows().at(0).State, model.rows().at(0).Progress),
                 QStringLiteral("Waiting Conversion"));
        // A length with a colon is a time, not "Error", so the file was really opened under its
        // odd name.
        QVERIFY(model.rows().at(0).Duration.contains(QLatin1Char(':')));
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('\n')));
#endif
    }

    void missingEncoderSaidOncePerAdd()
    {
        // Without an encoder every file counts as readable, as a failed probe
        // does, and the user hears of it once, not once per file.
        qputenv("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        const QString a = copyClip(path(QStringLiteral("noenc/a.mp4")));
        const QString b = copyClip(path(QStringLiteral("noenc/b.mp4")));
        const QString c = copyClip(path(QStringLiteral("noenc/c.mp4")));
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addChoice({a, b, c});
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), (QStringList{a, b, c}));
        for (const FileRow &r : model.rows())
            QCOMPARE(FileListModel::statusText(r.State, r.Progress), QStringLiteral("Waiting Conversion"));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("File or command not found: ") + QDir::toNativeSeparators(QStringLiteral("/nonexistent/ffmpeg"))
                                                      + QStringLiteral(", named by KESTROVID_FFMPEG (No such file or directory)")});
    }

    void dropsInOrderWithoutMessage()
    {
        const QString a = copyClip(path(QStringLiteral("drop/z first.mp4")));
        const QString b = copyClip(path(QStringLiteral("drop/a second.avi")), m_avi);
        const QString mp3 = copyClip(path(QStringLiteral("drop/tone.mp3")), m_mp3);
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        QSignalSpy reset(&adder, &FileAdder::selectAllReset);
        // Five entries go in; the web address, the mp3 and the second a leave no row. The order is
        // the drop's own, not name order, hence "z first" before "a second". The two resets
        // counted below match the two rows added.
        adder.addDroppedFiles(localFiles({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.org/x.mp4")),
                                          QUrl::fromLocalFile(mp3), QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)}));
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), (QStringList{a, b}));
        QVERIFY(sink.texts().isEmpty());
        QCOMPARE(reset.count(), 2);
    }

    void folder()
    {
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        const QString empty = path(QStringLiteral("folders/empty"));
        const QString onlySubs = path(QStringLiteral("folders/subs"));
        QDir().mkpath(empty);
        // A folder whose name ends in .avi must not pass for a file, so the folder around it
        // counts as empty.
        QDir().mkpath(onlySubs + QStringLiteral("/inner.avi"));
        adder.addFolder(empty);
        // The work is not finished inside addFolder(): even for an empty folder the adder is busy
        // on return, and the answer comes while the event loop runs.
        QVERIFY(adder.isBusy());
        QVERIFY(waitIdle(adder));
        adder.addFolder(onlySubs);
        QVERIFY(waitIdle(adder));
        adder.addFolder(path(QStringLiteral("folders/missing")));
        QVERIFY(waitIdle(adder));
        QCOMPARE(sink.texts(), (QStringList{FolderEmpty, FolderEmpty, FolderEmpty}));
        QCOMPARE(model.rowCount(), 0);

        // One that cannot be read says so (root reads it anyway; the
        // command-line test covers root).
#ifndef _WIN32
        if (::geteuid() != 0) {
            sink.clear();
            const QString locked = path(QStringLiteral("folders/locked"));
            QVERIFY(!copyClip(locked + QStringLiteral("/clip.mp4")).isEmpty());
            QVERIFY(QFile::setPermissions(locked, QFile::Permissions()));
            adder.addFolder(locked);
            QVERIFY(waitIdle(adder));
            // The rights come back before the comparisons, because a failed one leaves the test at
            // once and the locked folder could then not be cleared away.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(sink.texts(), QStringList{"Cannot read the folder " + locked + ": Permission denied"});
            QCOMPARE(model.rowCount(), 0);
        }
#endif

        sink.clear();
        const QString full = path(QStringLiteral("folders/full"));
        for (const char *n : {"one.mp4", ".hidden.mp4", "three.avi", "sub/deeper.mp4"})
            QVERIFY(!copyClip(full + QLatin1Char('/') + QString::fromLatin1(n)).isEmpty());
        QVERIFY(writeText(full + QStringLiteral("/readme.txt"), "read me\n"));
        QStringList expected;
        // The expected names come from ListFolderFiles() itself, so the size check keeps the test
        // from agreeing by accident: one.mp4, .hidden.mp4 and three.avi make 3, with readme.txt
        // taken out and sub/deeper.mp4 not listed, as sub-folders were not asked for.
        for (const QString &n : ListFolderFiles(full)) {
            if (n != QLatin1String("readme.txt"))
                expected << testsupport::shown(full + QLatin1Char('/') + n);
        }
        QCOMPARE(expected.size(), 3);
        std::sort(expected.begin(), expected.end(), naturalLess);
        adder.addFolder(full + QLatin1Char('/'));
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), expected); // name order, hidden file included
        QCOMPARE(sink.texts(), QStringList{NotAdded});
    }

    void concurrentProbesKeepTheOrder()
    {

        KV_LINUX_ONLY("shell-script stand-ins for the encoder and the helper");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        useStandIns(work.path());
        QStringList files;
        for (const char *n : {"1 slow.mp4", "2.mp4", "3 bad.mp4", "4.mp4", "5.mp4", "6.mp3", "7.mkv"})
            files << copyClip(work.filePath(QString::fromLatin1(n)));
        RecordingSink sink;
        FileListModel model;
        ThreadWatch watch(&model);
        FileAdder adder(&model);
        // With three probes at once, the slow file holds one and the other six files have to get
        // through the remaining two.
        adder.setMaxConcurrentProbes(3);
        QSignalSpy progress(&adder, &FileAdder::progress);
        adder.addChoice(files);

        // Every other probe is answered and measured while the first still
        // runs; nothing may be appended before the first file.
        // Counted by file: a path taken over from a helper that was about to
        // read it may be answered there too.
        const auto answered = [&work] {
            const QStringList lines = logLines(work.path(), QStringLiteral("answered"));
            return QSet<QString>(lines.cbegin(), lines.cend()).size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(answered(), 6, 30000);
        // The answers alone prove nothing yet: work may still run in the thread pool or wait as a
        // posted event. Once both are drained, an empty list shows that the finished files are
        // being held back behind the first and are not merely late.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 30000);
        QVERIFY(testsupport::deliverPostedEvents());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(adder.isBusy());
        QVERIFY(probeLog(work.path()).contains(files.at(5))); // mp3 probed, then refused

        QFile release(work.filePath(QStringLiteral("release")));
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.close();
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), (QStringList{files[0], files[1], files[2], files[3], files[4], files[6]}));
        QCOMPARE(model.status(2), QStringLiteral("Unkown Format"));
        QCOMPARE(model.cellColor(2, FileListModel::ColStatus), Red);
        QCOMPARE(model.status(1), QStringLiteral("Waiting Conversion"));
        QCOMPARE(sink.texts(), QStringList{NotAdded});
        QVERIFY(!watch.offThread);

        // Progress counts up to the whole choice.
        QVERIFY(progress.count() >= 2);
        // The first number may repeat but must not fall, and it counts refused files as well: it
        // ends at 7 although only six rows were added.
        int last = -1;
        for (const QList<QVariant> &p : progress) {
            QVERIFY(p.at(0).toInt() >= last);
            last = p.at(0).toInt();
            QCOMPARE(p.at(1).toInt(), 7);
        }
        QCOMPARE(last, 7);
    }

    // A helper that cannot start at all: said once, and the files are
    // measured without it (their length read, not "Error").
    void helperThatCannotStart_data()
    {
        QTest::addColumn<QString>("helper");
#ifdef _WIN32
        // Without its one argument it ends at once, answering nothing.
        QTest::newRow("exits at once") << QCoreApplication::applicationDirPath() + "/kestrovid-keyframes.exe";
#else
        // This one starts and ends without answering a request, whereas the next two cannot be run
        // at all; all three have to give the same message.
        QTest::newRow("exits at once") << "/bin/false";
#endif
        QTest::newRow("missing") << "/nonexistent/kestrovid-probe";
        QTest::newRow("a folder") << "/tmp";
    }
    void helperThatCannotStart()
    {
        QFETCH(QString, helper);
        qputenv("KESTROVID_PROBE", helper.toLocal8Bit());
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << copyClip(path(QStringLiteral("nohelper/%1.mp4").arg(i)));
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.setMaxConcurrentProbes(2);
        adder.addChoice(files);
        QVERIFY(waitIdle(adder));
        QCOMPARE(sink.texts(), QStringList{"The probe helper " + testsupport::shown(helper)
                                           + " could not start; the files are measured without it."});
        QCOMPARE(model.rowCount(), 5);
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(model.row(row).Duration, QStringLiteral("00:00:02"));
            QCOMPARE(model.row(row).State, RowState::Waiting);
        }
    }

    void probeLimitAndCancel()
    {

        KV_LINUX_ONLY("shell-script stand-ins for the encoder and the helper");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        useStandIns(work.path());
        QStringList files;
        // Each name holds "slow", so no probe finishes and the log stops at the limit: 3 of 8 have
        // started.
        for (int i = 0; i < 8; ++i)
            files << copyClip(work.filePath(QStringLiteral("slow %1.mp4").arg(i)));
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.setMaxConcurrentProbes(3);
        QSignalSpy busy(&adder, &FileAdder::busyChanged);
        adder.addChoice(files);
        QTRY_COMPARE_WITH_TIMEOUT(probeLog(work.path()).size(), 3, 30000);
        QTRY_COMPARE(testsupport::childProcesses().size(), 3);

        adder.cancel();
        // cancel() takes effect before it returns: the adder is idle without the event loop having
        // run, and busyChanged has come twice, once for the add and once for the cancel. The
        // processes may take longer to end, so they get up to 10 s below.
        QVERIFY(!adder.isBusy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.last().at(0).toBool(), false);
        QCOMPARE(model.rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::childProcesses().isEmpty(), 10000);
        QCOMPARE(probeLog(work.path()).size(), 3); // with every helper gone, no probe runs

        // The adder works again afterwards, and the cancelled files can be
        // added: once this add has ended, nothing of the cancelled one came
        // (no row, no message: a cancelled choice says nothing), and all the
        // probes ran in no more processes than the limit.
        QFile release(work.filePath(QStringLiteral("release")));
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.close();
        // The release file stays in place, so the same slow names now pass straight through.
        adder.addChoice(files);
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), files);
        QVERIFY(sink.texts().isEmpty());
        QVERIFY2(probers(work.path()).size() <= 3 + 3, // three helpers before the cancel, three after
                 qPrintable(QString::number(probers(work.path()).size())));
    }

    void cancelAfterSomeRowsKeepsThem()
    {

        KV_LINUX_ONLY("shell-script stand-ins for the encoder and the helper");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        useStandIns(work.path());
        // a and b are answered, c holds the line, and d may be ready but has to wait for its turn;
        // so the count rests at 2 and the cancel falls at the same point in each run.
        const QStringList files{copyClip(work.filePath(QStringLiteral("a.mp4"))),
                                copyClip(work.filePath(QStringLiteral("b.mp4"))),
                                copyClip(work.filePath(QStringLiteral("c slow.mp4"))),
                                copyClip(work.filePath(QStringLiteral("d.mp4")))};
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addChoice(files);
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 30000);
        adder.cancel();
        QCOMPARE(paths(model), files.mid(0, 2));
        // Once a later add has ended, the cancelled files have still not come.
        const QString later = copyClip(work.filePath(QStringLiteral("e.mp4")));
        // The same adder is used, so a late result of the cancelled add would show up as an extra
        // row here.
        adder.addDroppedFiles({later});
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), files.mid(0, 2) + QStringList{later});
        QVERIFY(sink.texts().isEmpty());
    }

    // A helper that crashes, hangs or answers garbage on a file loses only
    // that file: it gets the encoder's verdict (the real encoder here) and no
    // length, the helper starts afresh, and the files sent behind it are the
    // fresh helper's. An answer numbered for another request costs no file
    // the first time (a repeat after "twice"), and the file in work the
    // second ("stranger" answers for nobody every time).
    void helperFailuresFallBackToTheEncoder()
    {
        KV_LINUX_ONLY("a shell-script stand-in helper");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString log = work.filePath(QStringLiteral("helper.log"));
        // Each named pattern is one way to go wrong. "hang" uses exec, so the sleep takes over the
        // shell's process and ends when the helper is killed, with no child left behind. "twice"
        // answers properly and then once more under the same number, which by then belongs to no
        // open request. "stranger" answers under a number far from those of this short list.
        const QString helper = testsupport::writeFakeEncoder(
            work.path(), QStringLiteral("echo started >> '%1'\n"
                                        "while IFS=\"$(printf '\\t')\" read -r id f; do\n"
                                        "case \"$f\" in\n"
                                        "*crash*) kill -SEGV $$;;\n"
                                        "*hang*) exec sleep 600;;\n"
                                        "*garbage*) echo 'Segmentation fault (not really)';;\n"
                                        "*twice*) printf '%s\\tyes\\t00:00:07\\t\\n%s\\tyes\\t00:00:07\\t\\n' \"$id\" \"$id\";;\n"
                                        "*stranger*) printf '999999\\tyes\\t00:00:07\\t\\n';;\n"
                                        "*) printf '%s\\tyes\\t00:00:07\\t\\n' \"$id\";;\n"
                                        "esac\n"
                                        "done\n")
                             .arg(log));
        qputenv("KESTROVID_PROBE", helper.toLocal8Bit());
        // This name sets off the crash pattern, but the content is text, so the encoder's verdict
        // differs from the one for real clips: "Unkown Format" here, "Waiting Conversion" for
        // hang.mp4.
        const QString text = work.filePath(QStringLiteral("crash notes.avi"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a video\n");
        }
        const QStringList files{copyClip(work.filePath(QStringLiteral("a.mp4"))), text,
                                copyClip(work.filePath(QStringLiteral("b.mp4"))),
                                copyClip(work.filePath(QStringLiteral("hang.mp4"))),
                                copyClip(work.filePath(QStringLiteral("c.mp4"))),
                                copyClip(work.filePath(QStringLiteral("garbage.mp4"))),
                                copyClip(work.filePath(QStringLiteral("d.mp4"))),
                                copyClip(work.filePath(QStringLiteral("twice.mp4"))),
                                copyClip(work.filePath(QStringLiteral("e.mp4"))),
                                copyClip(work.filePath(QStringLiteral("stranger.mp4"))),
                                copyClip(work.filePath(QStringLiteral("f.mp4")))};
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        // One helper at a time keeps the order of failures and restarts fixed, which the count of
        // starts below depends on. The limit of 1500 ms is what ends the hanging file; the script
        // alone would sleep for 600 s.
        adder.setMaxConcurrentProbes(1);
        adder.setProbeTimeLimit(1500);
        adder.addChoice(files);
        QVERIFY(waitIdle(adder));

        QCOMPARE(paths(model), files);
        QVERIFY(sink.texts().isEmpty());
        // The clips are 2.4 s long, so 00:00:07 can only come from the helper's answer. "Error"
        // beside "Waiting Conversion" marks a file the helper lost and the encoder then found
        // readable.
        const QStringList expected{"Waiting Conversion|00:00:07", "Unkown Format|Error",
                                   "Waiting Conversion|00:00:07", "Waiting Conversion|Error",
                                   "Waiting Conversion|00:00:07", "Waiting Conversion|Error",
                                   "Waiting Conversion|00:00:07", "Waiting Conversion|00:00:07",
                                   "Waiting Conversion|00:00:07", "Waiting Conversion|Error",
                                   "Waiting Conversion|00:00:07"};
        QStringList seen;
        for (const FileRow &r : model.rows())
            seen << FileListModel::statusText(r.State, r.Progress) + QLatin1Char('|') + r.Duration;
        QCOMPARE(seen, expected);
        QCOMPARE(model.cellColor(1, FileListModel::ColStatus), Red);

        // The script writes one line each time it starts: 1 at first, 3 after crash, hang and
        // garbage, 1 after twice and 2 after stranger, whose first stray answer earns it another
        // try, which makes 7.
        QFile started(log);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // The first, one after each failure and one after each stray answer.
        QCOMPARE(started.readAll().count('\n'), 7);
        QTRY_VERIFY(testsupport::childProcesses().isEmpty()); // the hung one too; none outlives the add
    }

    void adderGoneWhileProbing()
    {

        KV_LINUX_ONLY("shell-script stand-ins for the encoder and the helper");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        useStandIns(work.path());
        // The model is declared outside the block so that it outlives the adder: a row added by a
        // probe that ended after the adder was gone would still be seen in the count.
        FileListModel model;
        {
            FileAdder adder(&model);
            adder.addChoice({copyClip(work.filePath(QStringLiteral("slow.mp4")))});
            QTRY_COMPARE_WITH_TIMEOUT(probeLog(work.path()).size(), 1, 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::childProcesses().isEmpty(), 10000);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileAdder)
#include "tst_file_adder.moc"
