// Folders added with and without their sub-folders, in name order, and the
// reasons the summary gives for every file that was not added; real clips,
// the real encoder.
#include "FileAdder.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingSink;
using testsupport::shown;
using testsupport::writeText;

namespace {

const QString NotAdded = QStringLiteral("Some files are not supported or already exist and will not be added");

QStringList paths(const FileListModel &m)
{
    QStringList out;
    for (const FileRow &r : m.rows())
        out << r.FilePath;
    return out;
}

// QTest::qWait runs the event loop while it waits, so results queued for this thread are delivered
// here and the busy state can end; a plain sleep would hold them up. After 120000 ms it gives up
// and returns false, so a stuck add fails the caller's QVERIFY instead of hanging the run. An
// adder that is already idle returns true at once.
bool waitIdle(FileAdder &adder)
{
    QElapsedTimer t;
    t.start();
    while (adder.isBusy() && t.elapsed() < 120000)
        QTest::qWait(10);
    return !adder.isBusy();
}

} // namespace

// The two source files and the tree are built once in initTestCase and only read afterwards; a
// test that needs other files makes its own temporary folder. Each test declares its sink before
// the model and the adder, so the sink outlives both and is there for every message of the add.
class TestAddFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip, m_mp3;
    QString m_tree; // the nested folder

    // Gives the path in the form the list shows, so that it can be compared with row paths and
    // with the reasons in the summary as they stand. It needs m_tree, which initTestCase sets
    // before the first use.
    QString in(const QString &relative) const { return shown(QDir(m_tree).filePath(relative)); }

    // QFile::copy neither makes folders nor overwrites, so the parent folders are made first, for
    // instance sub/a for sub/a/z.mp4, and a second copy to the same name returns false.
    bool copyClip(const QString &relative, const QString &from)
    {
        QDir().mkpath(QFileInfo(in(relative)).absolutePath());
        return QFile::copy(from, in(relative));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The sources lie in src, beside the tree and not in it, so a listing of the tree does not
        // meet them; the link test also uses src as its place outside the folder.
        m_clip = m_dir.filePath(QStringLiteral("src/clip.mp4"));
        m_mp3 = m_dir.filePath(QStringLiteral("src/tone.mp3"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("src")));
        QVERIFY(testsupport::makeClip(m_clip, 0.6, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                                    QStringLiteral("-c:a"), QStringLiteral("aac")},
                                      QStringLiteral("96x64")));
        QVERIFY(testsupport::makeClip(m_mp3, 0.6, {QStringLiteral("-vn"), QStringLiteral("-c:a"),
                                                   QStringLiteral("libmp3lame")}));

        // tree/  clip10.mp4 Clip2.mp4 clip1.mp4 notes.txt tone.mp3
        //        sub/ b.mp4 a/ z.mp4      .hidden/ secret.mp4
        m_tree = m_dir.filePath(QStringLiteral("tree"));
        // The names tell name order from plain character order: by characters, Clip2 comes before
        // clip1 and clip10 before clip2, while the expected order is clip1, Clip2, clip10, with
        // numbers compared as numbers and case ignored.
        for (const char *name : {"clip10.mp4", "Clip2.mp4", "clip1.mp4", "sub/b.mp4", "sub/a/z.mp4",
                                 ".hidden/secret.mp4"})
            QVERIFY(copyClip(QLatin1String(name), m_clip));
        QVERIFY(copyClip(QStringLiteral("tone.mp3"), m_mp3));
        QVERIFY(writeText(in(QStringLiteral("notes.txt")), "notes\n"));
    }

    void folderWithAndWithoutSubFolders_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("rows");
        const QStringList own{QStringLiteral("clip1.mp4"), QStringLiteral("Clip2.mp4"), QStringLiteral("clip10.mp4")};
        QTest::newRow("own files only") << false << own;
        // The folder's files first, then each sub-folder's in name order,
        // depth first; the hidden folder is left out.
        QTest::newRow("with sub-folders")
            << true << own + QStringList{QStringLiteral("sub/b.mp4"), QStringLiteral("sub/a/z.mp4")};
    }

    void folderWithAndWithoutSubFolders()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, rows);
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addFolder(m_tree, FolderListingOptions{recursive});
        QVERIFY(waitIdle(adder));
        QStringList expected;
        for (const QString &r : rows)
            expected << QDir::toNativeSeparators(in(r));
        QCOMPARE(paths(model), expected);
        for (const FileRow &r : model.rows())
            QCOMPARE(FileListModel::statusText(r.State, r.Progress), QStringLiteral("Waiting Conversion"));

        // The two non-videos, each with its reason, in the folder's order.
        QCOMPARE(sink.texts(), QStringList{NotAdded});
        // One details entry covers the whole choice, with a line for each refused file. value(0)
        // gives an empty string when nothing was recorded, so the comparison fails with a message
        // instead of reading past the end.
        QCOMPARE(sink.details.value(0), in(QStringLiteral("notes.txt")) + QStringLiteral(": not a video the encoder can read\n")
                                            + in(QStringLiteral("tone.mp3")) + QStringLiteral(": excluded type .mp3"));

        // Again: every video is already listed.
        sink.clear();
        adder.addFolder(m_tree, FolderListingOptions{recursive});
        QVERIFY(waitIdle(adder));
        QCOMPARE(model.rowCount(), expected.size());
        const QStringList lines = sink.details.value(0).split(QLatin1Char('\n'));
        // The two non-videos are refused again beside the repeats: 3 rows give 3 + 2 = 5 lines,
        // and 5 rows give 7.
        QCOMPARE(lines.size(), expected.size() + 2);
        for (const QString &p : std::as_const(expected))
            QVERIFY2(lines.contains(p + QStringLiteral(": already in the list")), qPrintable(p));
    }

    // Every reason a chosen file can be refused for, told once per file in
    // the summary's details and by fileRefused.
    void refusalReasons_data()
    {
        QTest::addColumn<QString>("name");   // made in a fresh folder
        QTest::addColumn<QString>("content"); // "clip", "mp3", "text" or "none" (not made)
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text") << "read me.txt" << "text" << int(FileAdder::Refusal::NotReadable)
                              << "not a video the encoder can read";
        QTest::newRow("text without extension") << "README" << "text" << int(FileAdder::Refusal::NotReadable)
                                                << "not a video the encoder can read";
        QTest::newRow("audio") << "song.MP3" << "mp3" << int(FileAdder::Refusal::ExcludedType) << "excluded type .mp3";
        // The content is the mp3 tone, yet the reason names .ogg: the type told to the user comes
        // from the file's name, not from what is in it.
        QTest::newRow("sound named .ogg") << "song.ogg" << "mp3" << int(FileAdder::Refusal::ExcludedType)
                                          << "excluded type .ogg";
        // A real clip with no extension is refused for its type, while the text file README above
        // is refused as unreadable: whether the encoder can read a file settles the reason before
        // its name does.
        QTest::newRow("video without extension") << "film" << "clip" << int(FileAdder::Refusal::ExcludedType)
                                                 << "no file type";
        // No branch in the test makes a file for "none", so the adder meets a name that leads
        // nowhere.
        QTest::newRow("missing") << "gone.mp4" << "none" << int(FileAdder::Refusal::Error) << "no such file";
    }

    void refusalReasons()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(int, why);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = shown(dir.filePath(name));
        if (content == QLatin1String("clip"))
            QVERIFY(QFile::copy(m_clip, file));
        else if (content == QLatin1String("mp3"))
            QVERIFY(QFile::copy(m_mp3, file));
        else if (content == QLatin1String("text"))
            QVERIFY(writeText(file, "words\n"));
        const QString good = shown(dir.filePath(QStringLiteral("good.mp4")));
        QVERIFY(QFile::copy(m_clip, good));

        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        QSignalSpy refused(&adder, &FileAdder::fileRefused);
        adder.addChoice({good, file});
        QVERIFY(waitIdle(adder));
        QCOMPARE(paths(model), QStringList{good});
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), file);
        QCOMPARE(int(refused.at(0).at(1).value<FileAdder::Refusal>()), why);
        QCOMPARE(refused.at(0).at(2).toString(), reason);
        // The summary comes last; an adding error has its own box first.
        QCOMPARE(sink.texts().last(), NotAdded);
        QCOMPARE(sink.details.last(), file + QStringLiteral(": ") + reason);
        // A missing file yields two texts, the adding error and then the summary; the other
        // refusals yield the summary alone.
        QCOMPARE(sink.texts().size(), why == int(FileAdder::Refusal::Error) ? 2 : 1);

        // The same file again, and the one that was added: listed already.
        sink.clear();
        adder.addChoice({good});
        QVERIFY(waitIdle(adder));
        QCOMPARE(sink.details, QStringList{good + QStringLiteral(": already in the list")});
    }

    // With sub-folders, a link that leads out of the folder is not followed,
    // and the summary names it with where it points, even when every file
    // was added; without sub-folders no link is looked at.
    void linksOutOfTheFolderAreNamed_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("with sub-folders") << true << true;
        QTest::newRow("without sub-folders") << false << true;
        QTest::newRow("nothing but links") << true << false;
    }
    void linksOutOfTheFolderAreNamed()
    {
#ifdef Q_OS_WIN
        QSKIP("symbolic links to folders need rights Windows seldom gives");
#else
        QFETCH(bool, recursive);
        QFETCH(bool, withFiles);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString tree = dir.filePath(QStringLiteral("tree"));
        const QString outside = QFileInfo(m_clip).absolutePath(); // a clip and an mp3
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub")));
        if (withFiles) {
            QVERIFY(QFile::copy(m_clip, tree + QStringLiteral("/a.mp4")));
            QVERIFY(QFile::copy(m_clip, tree + QStringLiteral("/sub/b.mp4")));
        }
        QVERIFY(QFile::link(outside, tree + QStringLiteral("/sub/elsewhere")));
        // A link to the root is the costly case: a listing that followed it would walk the whole
        // file system and the wait would run out.
        QVERIFY(QFile::link(QStringLiteral("/"), tree + QStringLiteral("/whole machine")));

        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addFolder(tree, FolderListingOptions{recursive});
        QVERIFY(waitIdle(adder));
        QStringList rows;
        if (withFiles)
            rows << tree + QStringLiteral("/a.mp4");
        if (withFiles && recursive)
            rows << tree + QStringLiteral("/sub/b.mp4");
        QCOMPARE(paths(model), rows);
        if (!recursive) {
            // The top folder holds a link here too, but neither it nor the one under sub is named,
            // and with a.mp4 added there is nothing to tell.
            QVERIFY(sink.messages.isEmpty());
            return;
        }
        // When the links are all there is, the text says the folder is empty, yet the details
        // still name both links, so the user can see why nothing came.
        QCOMPARE(sink.texts(), QStringList{withFiles ? NotAdded : QStringLiteral("Selected Folder is empty.")});
        QCOMPARE(sink.details, QStringList{tree + QStringLiteral("/sub/elsewhere: leads out of the folder, to ") + outside
                                           + QStringLiteral("\n") + tree
                                           + QStringLiteral("/whole machine: leads out of the folder, to /")});
#endif
    }

    void droppedFilesGiveNoSummary()
    {
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        QSignalSpy refused(&adder, &FileAdder::fileRefused);
        // The refused file comes first, so the row that follows also shows that the drop carries
        // on after it.
        adder.addDroppedFiles({in(QStringLiteral("notes.txt")), in(QStringLiteral("clip1.mp4"))});
        QVERIFY(waitIdle(adder));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(refused.size(), 1); // still told to whoever listens
        QVERIFY(sink.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAddFolders)
#include "tst_add_folders.moc"
