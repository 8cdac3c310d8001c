/*
 * Checks how a media file's size, length, extension and path are worked out, and what a flat
 * folder listing returns. Lengths are tested in stages: unit strings through parseDurationString,
 * milliseconds through formatDurationMs, then real clips through GetMediaDuration. Clips and
 * broken files go into the shared m_dir under different names. Qt Test runs the slots in the order
 * they are declared, so the library loading case must stay ahead of every case that reads a
 * length.
 */
#include "FolderListing.h"
#include "LengthText.h"
#include "MediaFacts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TestMediaFacts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once by initTestCase. Its length has a fraction so that a reading shows whether seconds
    // are cut or rounded.
    QString m_clip; // 3.4 s

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs once before the cases. If a check fails here, Qt Test skips them all, so none runs
    // without the clip.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = path(QStringLiteral("clip.mp4"));
        QVERIFY(testsupport::makeClip(m_clip, 3.4));
    }

    // MediaInfoLib is loaded when a length is first read, not with the
    // program: kestrovid-cli, which leaves reading to its probe helpers,
    // starts without it. First of the cases, so that nothing has read before.
    void mediaInfoLoadsWhenFirstUsed()
    {
        KV_LINUX_ONLY("/proc/self/maps; the Windows build links MediaInfoLib in");
#ifndef _WIN32
        // This must come before the first reading. The same check afterwards proves that the
        // library name is right, since a misspelt name would pass here too.
        QVERIFY(!testsupport::libraryLoaded(QStringLiteral("libmediainfo")));
        QCOMPARE(GetMediaDuration(m_clip), QStringLiteral("00:00:03"));
        QVERIFY(testsupport::libraryLoaded(QStringLiteral("libmediainfo")));
#endif
    }

    // Runs after every data row, even a failed one, so the German locale set by fileSize does not
    // reach later cases.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("zero") << qint64(0) << "0 Bytes" << "0 Bytes";
        QTest::newRow("1023") << qint64(1023) << "1023 Bytes" << "1023 Bytes";
        QTest::newRow("1024") << qint64(1024) << "1 KB" << "1 KB";
        // 1536 / 1024 = 1.5: at most two decimals are shown, without trailing zeros, and the
        // decimal sign follows the locale.
        QTest::newRow("1536") << qint64(1536) << "1.5 KB" << "1,5 KB";
        // 1152 / 1024 is exactly 1.125, a tie that goes to the even digit, giving 1.12. The tie at
        // 2.375 goes up to 2.38 by the same rule.
        QTest::newRow("half to even down") << qint64(1152) << "1.12 KB" << "1,12 KB";  // 1.125
        QTest::newRow("half to even up") << qint64(1160) << "1.13 KB" << "1,13 KB";    // 1.1328
        QTest::newRow("2.375 KB") << qint64(2432) << "2.38 KB" << "2,38 KB";           // 2.375 -> 2.38
        // The unit is chosen before rounding: 1048575 is below 1 MB, and its 1023.999 KB then
        // rounds to 1024.
        QTest::newRow("just under 1 MB") << qint64(1048575) << "1024 KB" << "1024 KB";
        QTest::newRow("1 MB") << qint64(1048576) << "1 MB" << "1 MB";
        QTest::newRow("12.34 MB") << qint64(12939428) << "12.34 MB" << "12,34 MB";
        QTest::newRow("1 GB") << qint64(1073741824) << "1 GB" << "1 GB";
        QTest::newRow("5 GB") << qint64(5368709120LL) << "5 GB" << "5 GB";
        // GB is the largest unit, so the number keeps growing, and neither locale may group its
        // digits. The product needs 64 bits.
        QTest::newRow("no thousands separator") << qint64(1500) * 1073741824LL << "1500 GB" << "1500 GB";
    }

    void fileSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // FormatFileSize takes no locale argument, so the default locale is what selects the
        // decimal sign.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatFileSize(size), english);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FormatFileSize(size), german);
    }

    void durationString_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("h mn") << "1h 23mn" << "01:23:00";
        QTest::newRow("mn s") << "2mn 35s" << "00:02:35";
        // The milliseconds are dropped, and the "m" of "ms" must not be taken for minutes.
        QTest::newRow("s ms") << "35s 120ms" << "00:00:35";
        QTest::newRow("ms only") << "800ms" << "00:00:00";
        QTest::newRow("over 99 hours") << "125h 3mn" << "125:03:00";
        QTest::newRow("upper case") << "1H 2MN" << "01:02:00";
        // A number counts only when its unit follows directly. With a space between them nothing
        // matches and each field stays at zero.
        QTest::newRow("units apart") << "5 s 42 ms" << "00:00:00";
        QTest::newRow("min for minutes") << "3 min 10 s" << "00:00:00";
    }

    void durationString()
    {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QCOMPARE(parseDurationString(answer), text);
    }

    // Milliseconds are cut to whole seconds, never rounded up: 5999.9 gives 5. 3725000 is 3600 + 2
    // * 60 + 5 seconds. The 1e22 case is 1e19 seconds, above the signed 64-bit limit of about
    // 9.22e18; the expected hours come to about 9.2e18 seconds, so the value is capped.
    void durationMs()
    {
        QCOMPARE(formatDurationMs(0), QStringLiteral("00:00:00"));
        QCOMPARE(formatDurationMs(5999.9), QStringLiteral("00:00:05"));
        QCOMPARE(formatDurationMs(3725000), QStringLiteral("01:02:05"));
        QCOMPARE(formatDurationMs(450000000), QStringLiteral("125:00:00"));
        // A header may claim any length: shown, never an undefined conversion.
        QVERIFY(formatDurationMs(1e22).startsWith(QStringLiteral("2555555555555555:")));
        // NaN compares false with every number, so a check for too large a value alone would let
        // it through to the integer conversion.
        QCOMPARE(formatDurationMs(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("00:00:00"));
    }

    void mediaDurationOfRealClips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QStringList>("codecs");
        QTest::addColumn<QString>("text");
        const QStringList mpeg4{QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                QStringLiteral("aac")};
        QTest::newRow("mp4") << "a.mp4" << 3.4 << mpeg4 << "00:00:03";
        QTest::newRow("mkv") << "b.mkv" << 2.2 << mpeg4 << "00:00:02";
        QTest::newRow("avi") << "c.avi" << 5.0
                             << QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                            QStringLiteral("mp3")}
                             << "00:00:05";
        // The quotes, the dollar sign, the spaces and the Japanese characters must reach both the
        // encoder and the reader unchanged.
        QTest::newRow("unicode name, spaces")
            << QStringLiteral("ünï cødé 日本 'q' $x.mp4") << 1.5 << mpeg4 << "00:00:01";
    }

    void mediaDurationOfRealClips()
    {
        QFETCH(QString, name);
        QFETCH(double, seconds);
        QFETCH(QStringList, codecs);
        QFETCH(QString, text);
        const QString file = path(name);
        QVERIFY(testsupport::makeClip(file, seconds, codecs));
        QCOMPARE(GetMediaDuration(file), text);
    }

    void mediaDurationOverAnHour()
    {
        // One frame a second keeps the clip small.
        const QString file = path(QStringLiteral("long.mkv"));
        QProcess p;
        p.start(testsupport::realEncoder(),
                {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("color=c=black:s=16x16:r=1:d=3725"), QStringLiteral("-c:v"),
                 QStringLiteral("mpeg4"), QStringLiteral("-y"), file});
        // True only means that the process ended in time. The exit code below tells whether it
        // wrote the clip.
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(GetMediaDuration(file), QStringLiteral("01:02:05"));
    }

    void mediaDurationFailures()
    {
        // Cannot be opened: empty. Opens but has no length: "Error".
        QCOMPARE(GetMediaDuration(path(QStringLiteral("missing.mp4"))), QString());
        // A folder counts as something that cannot be opened, just like a missing file.
        QCOMPARE(GetMediaDuration(m_dir.path()), QString());
        QFile zero(path(QStringLiteral("zero.avi")));
        QVERIFY(zero.open(QIODevice::WriteOnly));
        zero.close();
        QCOMPARE(GetMediaDuration(zero.fileName()), QStringLiteral("Error"));
        QFile text(path(QStringLiteral("text.avi")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is not a video.\nJust some words.\n");
        // Closing writes out the buffered text. The file is read by name afterwards and might
        // otherwise still look empty.
        text.close();
        QCOMPARE(GetMediaDuration(text.fileName()), QStringLiteral("Error"));
    }

    void extension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("mp4") << "/v/clip.mp4" << "mp4" << false;
        // The extension keeps its case, while the exclusion ignores it, as the MP3 row shows.
        QTest::newRow("avi upper") << "/v/CLIP.AVI" << "AVI" << false;
        QTest::newRow("ts") << "/v/a.ts" << "ts" << false;
        QTest::newRow("flv") << "/v/a.flv" << "flv" << false;
        QTest::newRow("two stops") << "/v/a.b.mkv" << "mkv" << false;
        QTest::newRow("mp3") << "/v/song.MP3" << "MP3" << true;
        QTest::newRow("exe") << "/v/setup.exe" << "exe" << true;
        QTest::newRow("cda") << "/v/track01.cda" << "cda" << true;
        // The beginning of an excluded extension is excluded as well: mp starts mp3, and c starts
        // cda. It does not work the other way round, so mp4 stays allowed although it begins with
        // mp.
        QTest::newRow("prefix mp") << "/v/movie.mp" << "mp" << true;
        QTest::newRow("prefix c") << "/v/x.c" << "c" << true;
        QTest::newRow("prefix wa") << "/v/x.wa" << "wa" << true;
        QTest::newRow("none") << "/v/clip" << "" << true;
        // Only a stop in the file name counts. Searching the whole path would give "d/clip" here.
        QTest::newRow("stop in folder only") << "/v.d/clip" << "" << true;
        QTest::newRow("trailing stop") << "/v/clip." << "" << true;
        QTest::newRow("hidden name") << "/v/.avi" << "avi" << false;
    }

    void extension()
    {
        QFETCH(QString, file);
        QFETCH(QString, extension);
        QFETCH(bool, excluded);
        QCOMPARE(fileExtension(file), extension);
        QCOMPARE(isExcludedExtension(fileExtension(file)), excluded);
    }

    void normalise_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("normal");
        const QString s = QDir::separator();
        QTest::newRow("plain") << s + "v" + s + "a.avi" << s + "v" + s + "a.avi";
        QTest::newRow("doubled") << s + "v" + s + s + "a.avi" << s + "v" + s + "a.avi";
        QTest::newRow("two doubled") << s + "v" + s + s + "w" + s + s + "a.avi" << s + "v" + s + "w" + s + "a.avi";
        // Pairs are replaced once, from left to right: the first two separators become one and the
        // third remains, which leaves two.
        QTest::newRow("tripled: one pass") << s + "v" + s + s + s + "a.avi" << s + "v" + s + s + "a.avi";
        // Two leading separators mark a network path, which is returned untouched, including the
        // doubled separator further on.
        QTest::newRow("network prefix kept") << s + s + "server" + s + "share" + s + s + "a.avi"
                                             << s + s + "server" + s + "share" + s + s + "a.avi";
#ifndef Q_OS_WIN
        // Windows treats the backslash as a separator, so the row holds only on other systems.
        QTest::newRow("backslash is a name character") << "/v/a\\\\b.avi" << "/v/a\\\\b.avi";
#endif
    }

    void normalise()
    {
        QFETCH(QString, given);
        QFETCH(QString, normal);
        QCOMPARE(normalizePath(given), normal);
    }

    void join()
    {
        const QString s = QDir::separator();
        // The root already ends in a separator, so none is added. The next two lines show one
        // being added only where it is missing.
        QCOMPARE(joinFolderAndName(s, QStringLiteral("clip.avi")), s + "clip.avi");
        QCOMPARE(joinFolderAndName(s + "v", QStringLiteral("clip.avi")), s + "v" + s + "clip.avi");
        QCOMPARE(joinFolderAndName(s + "v" + s, QStringLiteral("clip.avi")), s + "v" + s + "clip.avi");
    }

    void listFolder()
    {

        KV_LINUX_ONLY("symbolic links");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(ListFolderFiles(dir.path()), QStringList());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // A folder with a video's extension must still be left out, so the listing has to go by
        // type and not by name.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.avi")));
        QCOMPARE(ListFolderFiles(dir.path()), QStringList()); // only subfolders
        for (const char *name : {"a.mp4", ".hidden.avi", "no extension", "sub/inner.mp4"}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link to a file is listed under its own name, while a link to a folder is left out like
        // the folder itself.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.mp4")), dir.filePath(QStringLiteral("link.mp4"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("sublink"))));
        QStringList names = ListFolderFiles(dir.path());
        // Sorting first keeps this case independent of the listing's own order, which it does not
        // test.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral(".hidden.avi"), QStringLiteral("a.mp4"),
                                     QStringLiteral("link.mp4"), QStringLiteral("no extension")}));
        // A trailing separator makes no difference.
        QCOMPARE(ListFolderFiles(dir.path() + QLatin1Char('/')).size(), 4);
        // A missing folder and a path to a file both give an empty list, so callers cannot tell
        // them from an empty folder.
        QCOMPARE(ListFolderFiles(dir.filePath(QStringLiteral("missing"))), QStringList());
        QCOMPARE(ListFolderFiles(dir.filePath(QStringLiteral("a.mp4"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMediaFacts)
#include "tst_media_facts.moc"
