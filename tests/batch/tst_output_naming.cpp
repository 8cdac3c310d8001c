// Output naming, the duration text and the session end requests: pure logic,
// no encoder.
#include "BatchConverter.h"
#include "LengthText.h"
#include "OutputNaming.h"
#include "SessionEnder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Checks, with tables of rows, the functions that choose an output path, judge file names, read
// duration texts and map session end modes to system requests. A `_data` slot fills the rows, and
// the slot of the same name without the suffix runs once for each, fetching columns by name and
// type. The path tests work on real files: `init()` empties the shared temporary folder before
// each row, `at()` turns a row's relative path into one inside it, and `touch()` makes the files
// that count as taken. The other tests compare return values alone.
class tst_OutputNaming : public QObject
{
    Q_OBJECT

private:
    // With the platform's separators, as the chosen paths have them.
    QString at(const QString &relative) const
    {
        // An empty text stays empty, so a row's "" can mean "no path"; without this check it would
        // name the temporary folder itself. A trailing slash survives as a trailing separator,
        // which the "out/" row needs.
        return relative.isEmpty() ? QString() : QDir::toNativeSeparators(m_dir.filePath(relative));
    }
    // Makes the missing parent folders first, because opening a file for writing does not create
    // them. The file is left empty and is closed when `f` goes out of scope; an existing file
    // would be emptied.
    static bool touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }

    // Lives as long as the test object, so all rows share one path; its destructor deletes the
    // folder at the end.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this before every data row, not just once per function. Files left by one row
    // would count as taken names in the next and shift its expected result.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        // The folder itself went with its contents, so it is made again under the same path, which
        // `m_dir` still holds.
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // Folders and files are relative to a fresh temporary folder. A file name
    // ending in "/" in `existing` is made as a folder.
    void naming_data()
    {
        // The columns must have the types that `naming()` fetches, and each row streams its values
        // in this order.
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<QString>("otherFolder");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected"); // empty: no path
        QTest::addColumn<QString>("folderMessage"); // empty: none; %1: the root of the relative paths

        QTest::newRow("same folder, source's own name taken")
            << true << "" << "v/a.avi" << "avi" << QStringList{"v/a.avi"} << "v/a_Converted.avi" << "";
        // Numbering starts at _0, not _1, and only after the plain name and the _Converted name
        // are both taken.
        QTest::newRow("same folder, _Converted taken too")
            << true << "" << "v/a.avi" << "avi" << QStringList{"v/a.avi", "v/a_Converted.avi"}
            << "v/a_Converted_0.avi" << "";
        QTest::newRow("same folder, other format keeps the plain name")
            << true << "" << "v/movie.avi" << "mp4" << QStringList{"v/movie.avi"} << "v/movie.mp4" << "";
        // The mark is not added twice: x_Converted.mp4 is taken and its stem already ends in
        // _Converted, so the next try is x_Converted_0.mp4, not x_Converted_Converted.mp4.
        QTest::newRow("_Converted already in the name")
            << true << "" << "v/x_Converted.mp4" << "mp4" << QStringList{"v/x_Converted.mp4"}
            << "v/x_Converted_0.mp4" << "";
        QTest::newRow("suffix is case-sensitive")
            << true << "" << "v/x_converted.mp4" << "mp4" << QStringList{"v/x_converted.mp4"}
            << "v/x_converted_Converted.mp4" << "";
        // Four names in out/ are taken: plain, _Converted, _0 and _1. The first free one is
        // therefore _2. The source in v/ plays no part, as it lies in another folder.
        QTest::newRow("taken up to _1")
            << false << "out" << "v/a.avi" << "mp4"
            << QStringList{"v/a.avi", "out/a.mp4", "out/a_Converted.mp4", "out/a_Converted_0.mp4",
                           "out/a_Converted_1.mp4"}
            << "out/a_Converted_2.mp4" << "";
        // The given folder already ends in a separator, so the result must not get a second one
        // before a.mp4.
        QTest::newRow("other folder with trailing separator")
            << false << "out/" << "v/a.avi" << "mp4" << QStringList{"v/a.avi", "out/"} << "out/a.mp4" << "";
        QTest::newRow("missing other folder is created")
            << false << "new" << "v/a.avi" << "mp4" << QStringList{"v/a.avi"} << "new/a.mp4" << "";
        QTest::newRow("missing parents are created")
            << false << "deep/er/out" << "v/a.avi" << "mp4" << QStringList{"v/a.avi"} << "deep/er/out/a.mp4"
            << "";
        QTest::newRow("extension as the list shows it")
            << false << "out" << "v/a.avi" << "WMV" << QStringList{"v/a.avi"} << "out/a.WMV" << "";
        // The stem is cut at the last dot: my.holiday.avi gives my.holiday, so ".holiday" stays in
        // the output name.
        QTest::newRow("only the last extension goes")
            << false << "out" << "v/my.holiday.avi" << "mp4" << QStringList{"v/my.holiday.avi"}
            << "out/my.holiday.mp4" << "";
        // The trailing slash makes `naming()` create out/a.mp4 as a folder. A check for regular
        // files alone would miss it and return a path that cannot be written.
        QTest::newRow("a folder of that name counts as taken")
            << false << "out" << "v/a.avi" << "mp4" << QStringList{"v/a.avi", "out/a.mp4/"}
            << "out/a_Converted.mp4" << "";
        // First line of the error message. When a file stands in the way, a second line follows
        // after "\r\n" and names that file, not the folder asked for: for file.txt/a/b it is still
        // file.txt.
        const QString fixed = QStringLiteral("Output Folder is not exist and can not be created.");
        QTest::newRow("folder under a file cannot be created")
            << false << "file.txt/out" << "v/a.avi" << "mp4" << QStringList{"v/a.avi", "file.txt"} << ""
            << fixed + "\r\n%1/file.txt is a file, not a folder.";
        QTest::newRow("folder deeper under a file")
            << false << "file.txt/a/b" << "v/a.avi" << "mp4" << QStringList{"v/a.avi", "file.txt"} << ""
            << fixed + "\r\n%1/file.txt is a file, not a folder.";
        QTest::newRow("the folder is a file")
            << false << "file.txt" << "v/a.avi" << "mp4" << QStringList{"v/a.avi", "file.txt"} << ""
            << fixed + "\r\n%1/file.txt is a file, not a folder.";
        // With no folder there is no path to blame, so the message is the fixed sentence alone,
        // without a second line.
        QTest::newRow("no folder given")
            << false << "" << "v/a.avi" << "mp4" << QStringList{"v/a.avi"} << "" << fixed;
    }

    // Names held by conversions still running count as taken, beside the
    // files that exist; names held elsewhere do not.
    void reservedNames_data()
    {
        QTest::addColumn<QStringList>("reserved");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name reserved") << QStringList{"out/a.mp4"} << QStringList{} << "out/a_Converted.mp4";
        // The two sources of taken names interleave: a.mp4 is reserved, a_Converted.mp4 is on
        // disk, _0 is reserved, so _1 is the first name free in both.
        QTest::newRow("reserved and existing names mix")
            << QStringList{"out/a.mp4", "out/a_Converted_0.mp4"} << QStringList{"out/a_Converted.mp4"}
            << "out/a_Converted_1.mp4";
        // Reservations are matched by full path: the same file name in another folder blocks
        // nothing.
        QTest::newRow("another folder's name") << QStringList{"elsewhere/a.mp4"} << QStringList{} << "out/a.mp4";
        QTest::newRow("another extension") << QStringList{"out/a.avi"} << QStringList{} << "out/a.mp4";
    }

    void reservedNames()
    {
        QFETCH(QStringList, reserved);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(at("out")));
        for (const QString &e : existing)
            QVERIFY(touch(at(e)));
        // The reserved names go through `at()` like the expected path, so they have the same
        // folder and separators as the paths they are to block.
        QSet<QString> names;
        for (const QString &r : reserved)
            names.insert(at(r));
        const OutputFolderChoice folder{false, at("out")};
        QCOMPARE(GetOutputFilePath(folder, at("v/a.avi"), QStringLiteral("mp4"), &names), at(expected));
        // Without the reservation the plain name is free: no file has it.
        QCOMPARE(GetOutputFilePath(folder, at("v/a.avi"), QStringLiteral("mp4")), at("out/a.mp4"));
    }

    void naming()
    {
        QFETCH(bool, sameFolder);
        QFETCH(QString, otherFolder);
        QFETCH(QString, source);
        QFETCH(QString, extension);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QFETCH(QString, folderMessage);

        // A trailing slash is the table's sign for a folder; everything else becomes an empty
        // file.
        for (const QString &e : existing) {
            if (e.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(at(e)));
            else
                QVERIFY(touch(at(e)));
        }
        const QString folder = otherFolder.isEmpty() ? QString() : at(otherFolder);
        // Checks the test's own input: had the conversion dropped the trailing separator, the
        // "out/" row would pass without testing it.
        QCOMPARE(folder.endsWith(QDir::separator()), otherFolder.endsWith(QLatin1Char('/')));
        // Must exist before the call below, whose messages it is to record.
        testsupport::RecordingSink sink;
        const QString result = GetOutputFilePath(sameFolder, folder, at(source), extension);

        QCOMPARE(result, at(expected));
        if (!expected.isEmpty()) {
            QVERIFY2(!QFileInfo::exists(result), "the path is chosen, not created");
            // The file must not exist yet, but its folder must: the rows with missing folders rely
            // on the call creating them, parents included.
            QVERIFY(QFileInfo(QFileInfo(result).path()).isDir());
        }
        if (!folderMessage.isEmpty()) {
            QCOMPARE(sink.messages.size(), 1);
            QCOMPARE(sink.messages.at(0).first, MessageKind::Error);
            // The %1 in the expected text is filled only here, since the table knows only relative
            // paths. Separators are converted afterwards, so the inserted path is covered too.
            QCOMPARE(sink.messages.at(0).second, QDir::toNativeSeparators(folderMessage.arg(m_dir.path())));
        } else {
            QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));
        }
    }

    void windowsRefusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        // Covers device names in any case, alone or before the first dot (Nul.tar.gz), also with a
        // space before the dot; a dot or space at the end; forbidden characters, both slashes and
        // a control character; and the empty name.
        const char *refused[] = {"CON", "con.mp4", "Nul.tar.gz", "aux", "PRN.mkv", "com1.avi", "LPT9",
                                 "con .mp4", "name.", "name ", "a<b.mp4", "a>b", "a:b.mp4", "a\"b",
                                 "a|b", "a?b", "a*b", "a\\b", "a/b", "tab\there", ""};
        // The name doubles as the row's title, so the empty one needs a word of its own to be
        // found in the test log.
        for (const char *name : refused)
            QTest::newRow(name[0] ? name : "empty") << QString::fromUtf8(name) << true;
        // Near misses that must stay usable: a device name as a mere prefix, COM0 and COM10
        // outside the digits 1 to 9, LPT without a digit, and a space before the dot when the stem
        // is no device name.
        const char *usable[] = {"console.mp4", "con_Converted.mp4", "COM0.avi", "COM10", "LPT", "nul1.mkv",
                                "a.b.c", ".hidden", "Ünïcödé.mp4", "name .mp4"};
        for (const char *name : usable)
            QTest::newRow(name) << QString::fromUtf8(name) << false;
    }

    void windowsRefusedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QCOMPARE(windowsRefusesName(name), refused);
    }

    // The note a row gets when its output is not named after its source
    // because Windows refuses that name; nothing for any other renaming.
    void refusedNameNotes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("note");
        const QString sep = QDir::separator();
        // The name in the note is the source's stem with the output's extension, in the output's
        // spelling: con.avi saved as MP4 reports con.MP4, not con.avi.
        QTest::newRow("device name") << "v" + sep + "con.avi" << "out" + sep + "con_Converted.MP4"
                                     << "Saved as con_Converted.MP4: Windows does not allow the name con.MP4";
        QTest::newRow("device name, numbered") << "v" + sep + "LPT1.mkv" << "out" + sep + "LPT1_Converted_0.mp4"
                                               << "Saved as LPT1_Converted_0.mp4: Windows does not allow the name LPT1.mp4";
        QTest::newRow("only with the output's extension") << "v" + sep + "con" << "out" + sep + "con_Converted.mkv"
                                                          << "Saved as con_Converted.mkv: Windows does not allow the name con.mkv";
        // The output is renamed here too, but clip.mp4 is a name Windows accepts, so the renaming
        // has another cause and gets no note.
        QTest::newRow("name was taken") << "v" + sep + "clip.avi" << "out" + sep + "clip_Converted.mp4" << "";
        QTest::newRow("own name") << "v" + sep + "clip.avi" << "out" + sep + "clip.mp4" << "";
        QTest::newRow("no output") << "v" + sep + "con.avi" << "" << "";
    }

    void refusedNameNotes()
    {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(QString, note);
        QCOMPARE(refusedNameNote(source, output), note);
    }

    // On Windows a source named like a device still gets a usable output:
    // the naming rule's next step.
    void sourceWithRefusedName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device name") << "v/con.mkv" << "out/con_Converted.mp4";
        QTest::newRow("device name, capitals") << "v/LPT1.avi" << "out/LPT1_Converted.mp4";
        // Only a whole stem counts as a device name; console merely begins with one and keeps its
        // plain name.
        QTest::newRow("plain name") << "v/console.mkv" << "out/console.mp4";
    }

    void sourceWithRefusedName()
    {
#ifndef Q_OS_WIN
        QSKIP("Only Windows refuses these names");
#endif
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(at("out")));
        const QString result = GetOutputFilePath(false, at("out"), at(source), QStringLiteral("mp4"));
        QCOMPARE(result, at(expected));
    }

    // A name that would pass the file system's limit once its extension
    // changes is cut before anything is encoded; the extension, the mark
    // and the number stay whole, and a taken cut name is never replaced.
    void longNamesAreCut_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("existing"); // in out/
        QTest::addColumn<QString>("expected");     // in out/
        // 252 letters plus ".ts" make 255, exactly the limit. With ".mkv" it would be 256, so one
        // letter goes: 251 + 4 = 255.
        const QString a252(252, QLatin1Char('a'));
        QTest::newRow(".ts becomes .mkv") << a252 << "mkv" << QStringList{} << QString(251, 'a') + ".mkv";
        QTest::newRow("fits as it is") << a252.left(251) << "mp4" << QStringList{} << QString(251, 'a') + ".mp4";
        // 126 letters of two bytes are 252 bytes, and ".mkv" makes 256. Dropping one whole letter
        // leaves 250 + 4 = 254; 255 cannot be reached without splitting a letter.
        const QString e126 = QString(126, QChar(0xe9)); // two bytes each
        // 63 characters of four bytes are also 252 bytes; one fewer gives 248 + 4 = 252. In UTF-16
        // units the full name is only 126 + 4 = 130.
        const QString g63 = QString(QStringLiteral("\U0001F600")).repeated(63); // four bytes, two UTF-16 units each
#ifdef Q_OS_WIN
        // Counted in UTF-16 units, both fit.
        QTest::newRow("two-byte letters") << e126 << "mkv" << QStringList{} << e126 + ".mkv";
        QTest::newRow("four-byte letters") << g63 << "mkv" << QStringList{} << g63 + ".mkv";
#else
        QTest::newRow("two-byte letters are cut whole") << e126 << "mkv" << QStringList{} << QString(125, QChar(0xe9)) + ".mkv";
        QTest::newRow("no half a character") << g63 << "mkv" << QStringList{}
                                             << QString(QStringLiteral("\U0001F600")).repeated(62) + ".mkv";
#endif
        // The stem is cut again to make room for the mark: "_Converted" takes 10 and ".mkv" 4,
        // which leaves 255 - 14 = 241 letters.
        QTest::newRow("cut name taken") << a252 << "mkv" << QStringList{QString(251, 'a') + ".mkv"}
                                        << QString(241, 'a') + "_Converted.mkv";
        // "_Converted_0" takes 12, so the stem shrinks to 255 - 12 - 4 = 239 letters.
        QTest::newRow("numbered") << a252 << "mkv"
                                  << QStringList{QString(251, 'a') + ".mkv", QString(241, 'a') + "_Converted.mkv"}
                                  << QString(239, 'a') + "_Converted_0.mkv";
    }
    void longNamesAreCut()
    {
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(at("out")));
        for (const QString &name : existing)
            QVERIFY(touch(at("out/" + name)));
        // The source is never created; the choice is made from its name alone.
        const QString result = GetOutputFilePath(false, at("out"), at("v/" + stem + ".ts"), extension);
        QCOMPARE(result, QDir::toNativeSeparators(at("out/" + expected)));
#ifdef Q_OS_WIN
        QVERIFY(QFileInfo(result).fileName().size() <= 255); // UTF-16 units
        // Under Wine the name lands on the host's file system, which counts
        // UTF-8 bytes: only a real Windows disk can take the longest ones.
        if (QFileInfo(result).fileName().toUtf8().size() > 255)
            return;
#else
        // Counted in encoded bytes, since that is what the file system limits here; counting
        // QString characters would let the two-byte and four-byte rows through.
        QVERIFY(QFile::encodeName(QFileInfo(result).fileName()).size() <= 255);
#endif
        QVERIFY(touch(result)); // the file system takes it
    }

    // When _0 ... _10000 are all taken there is no name, and no message.
    void allNumberedNamesTaken()
    {
        QVERIFY(touch(at("out/a.mp4")));
        QVERIFY(touch(at("out/a_Converted.mp4")));
        // The bound is inclusive: _0 to _10000 are 10001 files, beside the plain and the
        // _Converted one.
        for (int i = 0; i <= 10000; ++i)
            QVERIFY(touch(at(QStringLiteral("out/a_Converted_%1.mp4").arg(i))));
        testsupport::RecordingSink sink;
        QCOMPARE(GetOutputFilePath(false, at("out"), at("v/a.avi"), "mp4"), QString());
        QVERIFY(sink.messages.isEmpty());

        // Freeing only the last number shows that the search really reaches 10000 and does not
        // stop one short.
        QVERIFY(QFile::remove(at("out/a_Converted_10000.mp4")));
        QCOMPARE(GetOutputFilePath(false, at("out"), at("v/a.avi"), "mp4"), at("out/a_Converted_10000.mp4"));
    }

    void durationText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("seconds");
        // Texts without a colon count as an unknown length: the call succeeds with 0 seconds, even
        // for a plain 95. Once there are colons, a text that is not three valid parts fails
        // instead.
        QTest::newRow("empty: unknown") << "" << true << 0.0f;
        QTest::newRow("bare number: unknown") << "95" << true << 0.0f;
        QTest::newRow("Error: unknown") << "Error" << true << 0.0f;
        // 1 * 3600 + 2 * 60 + 3 = 3723.
        QTest::newRow("hh:mm:ss") << "01:02:03" << true << 3723.0f;
        QTest::newRow("decimal seconds") << "00:01:30.5" << true << 90.5f;
        QTest::newRow("two parts") << "00:10" << false << 0.0f;
        QTest::newRow("not a number") << "00:xx:10" << false << 0.0f;
        QTest::newRow("empty part") << "00::10" << false << 0.0f;
        QTest::newRow("comma is no decimal point") << "00:00:1,5" << false << 0.0f;
    }

    void durationText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(float, seconds);
        // Starts at a value no row expects, so a success that leaves the result unset is noticed.
        // After a failure the value is not looked at.
        float got = -1;
        QCOMPARE(durationSeconds(text, &got), ok);
        if (ok)
            QCOMPARE(got, seconds);
    }

    // The mode table: a mix-up here reboots or powers off the wrong way.
    void sessionEndRequests_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("method"); // empty: nothing is done
        QTest::addColumn<QString>("path");
        QTest::addColumn<unsigned>("windowsFlags");
        const QString manager = QStringLiteral("/org/freedesktop/login1");
        QTest::newRow("0 log off") << 0 << "Terminate" << "/org/freedesktop/login1/session/auto" << 4u;
        // Modes 1 and 8 make the same logind call and differ only in their Windows flags, 5
        // against 12.
        QTest::newRow("1 shut down") << 1 << "PowerOff" << manager << 5u;
        QTest::newRow("2 restart") << 2 << "Reboot" << manager << 7u;
        QTest::newRow("8 power off") << 8 << "PowerOff" << manager << 12u;
        // Modes outside the table must yield no call and flags of 0. Log off has flags of 4, so 0
        // is free to mean that nothing is done.
        QTest::newRow("3 nothing") << 3 << "" << "" << 0u;
        QTest::newRow("4 nothing") << 4 << "" << "" << 0u;
        QTest::newRow("-1 nothing") << -1 << "" << "" << 0u;
    }

    void sessionEndRequests()
    {
        QFETCH(int, mode);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(unsigned, windowsFlags);

        // Both mappings are checked on every platform, so a slip in the Windows flags also shows
        // in a Linux run.
        QCOMPARE(SystemSessionEnder::exitWindowsFlags(mode), windowsFlags);
        const auto call = SystemSessionEnder::logindCall(mode);
        QCOMPARE(call.has_value(), !method.isEmpty());
        // An empty optional is right for the "nothing" rows, and reading `call->method` from it
        // would be undefined.
        if (!call)
            return;
        QCOMPARE(call->method, method);
        QCOMPARE(call->path, path);
        // Logging off addresses the session object, whose Terminate takes no arguments; the other
        // methods belong to the manager and take one boolean.
        if (method == QLatin1String("Terminate")) {
            QCOMPARE(call->interface, QStringLiteral("org.freedesktop.login1.Session"));
            QVERIFY(call->arguments.isEmpty());
        } else {
            QCOMPARE(call->interface, QStringLiteral("org.freedesktop.login1.Manager"));
            // Not interactive: no password prompt in the middle of the night.
            QCOMPARE(call->arguments, QVariantList{QVariant(false)});
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_OutputNaming)
#include "tst_output_naming.moc"
