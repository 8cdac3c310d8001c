/*
 * Pins down how names are sorted and which files a folder listing returns. The ordering cases put
 * fixed tables, then random names, through sortNatural, naturalLess and naturalCompare, which must
 * agree with one another. The listing cases build a throwaway tree with touch and symbolic links
 * and compare the relative paths found in it. Qt Test runs a _data slot before the slot of the
 * same name, which then fetches its columns row by row. The cases share no state, so each can run
 * alone.
 */
#include "FolderListing.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Name order and folder listings on real folders.
class TestFolderListing : public QObject
{
    Q_OBJECT

    static bool touch(const QString &path)
    {
        // The file stays empty and is closed when f goes out of scope. Opening creates no folders,
        // so the parent must exist beforehand.
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }

    static QString native(const char *relative)
    {
        // Listings use the platform's separators, so expected paths written with '/' are converted
        // before they are compared.
        return QDir::toNativeSeparators(QString::fromUtf8(relative));
    }

private Q_SLOTS:
    void nameOrder_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("expected");
        // A run of digits counts as one number: 2 comes before 10, although '1' sorts before '2'
        // as a character.
        QTest::newRow("numbers by value")
            << QStringList{"clip10", "clip2", "clip1"} << QStringList{"clip1", "clip2", "clip10"};
        QTest::newRow("file system order")
            << QStringList{"clip001.mp4", "clip005.mp4", "clip004.mp4"}
            << QStringList{"clip001.mp4", "clip004.mp4", "clip005.mp4"};
        // Case only breaks ties, so A still comes before b. Clip2 and clip10 are settled by 2 < 10
        // before case matters.
        QTest::newRow("case ignored, lower case first on a tie")
            << QStringList{"b", "B", "A", "a", "Clip2", "clip10"}
            << QStringList{"a", "A", "b", "B", "Clip2", "clip10"};
        // The first three expected names all hold the value 1, so the count of zeros decides
        // between them. clip010 is 10 and goes after clip2.
        QTest::newRow("leading zeros: fewer first")
            << QStringList{"clip001", "clip2", "clip010", "clip1", "clip01"}
            << QStringList{"clip1", "clip01", "clip001", "clip2", "clip010"};
        QTest::newRow("several numbers")
            << QStringList{"s10e1", "s2e10", "s2e2"} << QStringList{"s2e2", "s2e10", "s10e1"};
        // Both long numbers exceed what 64 bits can hold (about 1.8e19), so a comparison that
        // converted them to integers would overflow or see a tie.
        QTest::newRow("numbers longer than any integer")
            << QStringList{"v100000000000000000000.mp4", "v9.mp4", "v99999999999999999999.mp4"}
            << QStringList{"v9.mp4", "v99999999999999999999.mp4", "v100000000000000000000.mp4"};
        QTest::newRow("extension after the number")
            << QStringList{"clip10.mp4", "clip2.mp4", "clip1.avi", "clip.mp4"}
            << QStringList{"clip.mp4", "clip1.avi", "clip2.mp4", "clip10.mp4"};
        // The accent outranks case: both plain spellings come before both accented ones, and all
        // four come before banane.
        QTest::newRow("accents: with the letter, plain first")
            << QStringList{"Zebra", QString::fromUtf8("Äpfel"), "banane", "apfel", QString::fromUtf8("äpfel"), "Apfel"}
            << QStringList{"apfel", "Apfel", QString::fromUtf8("äpfel"), QString::fromUtf8("Äpfel"), "banane", "Zebra"};
        // By code point é would land after f, so this row fails for a plain character comparison.
        QTest::newRow("accented letter between its neighbours")
            << QStringList{"f", QString::fromUtf8("é"), "e", "d"}
            << QStringList{"d", "e", QString::fromUtf8("é"), "f"};
        // The same name written composed and decomposed: still one fixed order.
        QTest::newRow("composed and decomposed")
            << QStringList{QString::fromUtf8("caf\u00e9"), QString::fromUtf8("cafe\u0301"), "cafe"}
            << QStringList{"cafe", QString::fromUtf8("cafe\u0301"), QString::fromUtf8("caf\u00e9")};
        // Only ASCII digits make numbers (full-width ones are ASCII once
        // decomposed); other scripts' digits are characters like letters.
        QTest::newRow("other scripts' digits are characters")
            << QStringList{QString::fromUtf8("x\u0669"), QString::fromUtf8("x\u0661\u0660"), "x2"} // Arabic-Indic 9, 10
            << QStringList{"x2", QString::fromUtf8("x\u0661\u0660"), QString::fromUtf8("x\u0669")};
        QTest::newRow("full-width digits by value")
            << QStringList{QString::fromUtf8("x\uff11\uff10"), "x9"} << QStringList{"x9", QString::fromUtf8("x\uff11\uff10")};
    }

    void nameOrder()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        // The result does not depend on the order the names come in.
        QStringList sorted = given;
        sortNatural(sorted);
        QCOMPARE(sorted, expected);
        QStringList reversed(given.crbegin(), given.crend());
        sortNatural(reversed);
        QCOMPARE(reversed, expected);
        // The pairwise comparison agrees and is a strict order.
        for (int i = 0; i < expected.size(); ++i) {
            // std::sort requires that a name is never less than itself.
            QCOMPARE(naturalCompare(expected.at(i), expected.at(i)), 0);
            // All pairs are compared, not just neighbours, because an order can hold between
            // neighbours and still break further apart.
            for (int j = i + 1; j < expected.size(); ++j) {
                QVERIFY2(naturalLess(expected.at(i), expected.at(j)), qPrintable(expected.at(i) + " < " + expected.at(j)));
                QVERIFY(!naturalLess(expected.at(j), expected.at(i)));
                QCOMPARE(naturalCompare(expected.at(i), expected.at(j)), -1);
                QCOMPARE(naturalCompare(expected.at(j), expected.at(i)), 1);
            }
        }
        // std::sort is not stable, so reaching the expected list shows that naturalLess leaves no
        // two different names tied. given is this row's own copy and may be reordered.
        std::sort(given.begin(), given.end(), naturalLess);
        QCOMPARE(given, expected);
    }

    // Over random names mixing digits of several scripts, accents, case and
    // leading zeros, the comparison is a strict weak order: every shuffle
    // sorts the same, and no three names compare in a circle.
    void nameOrderIsAStrictWeakOrder()
    {
        // Besides ASCII digits there are Arabic-Indic, Devanagari and full-width ones, a
        // superscript two and a Roman numeral eight. Treating such characters as numbers in one
        // place and as letters in another would make the order inconsistent.
        const QString alphabet = QString::fromUtf8("0129aAbe\u00e9\u00c4. _\u0660\u0661\u0669\u0966\u096f\uff10\uff11\u00b2\u2167");
        // The seed is new on each run and is part of the failure messages, so a failing set of
        // names can be produced again.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        QStringList names;
        for (int n = 0; n < 120; ++n) {
            QString name;
            // Lengths run from 1 to 6. Short names from a small alphabet make duplicates and near
            // ties likely.
            const int length = 1 + random.bounded(6);
            for (int k = 0; k < length; ++k)
                name += alphabet.at(random.bounded(alphabet.size()));
            names << name;
        }
        const QString where = QStringLiteral("seed %1").arg(seed);
        QStringList first = names;
        std::sort(first.begin(), first.end(), naturalLess);
        for (int round = 0; round < 20; ++round) {
            QStringList shuffled = names;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            std::sort(shuffled.begin(), shuffled.end(), naturalLess);
            // Equal names may swap places unseen, but two different names that tie could end up in
            // either order and make the lists differ.
            QVERIFY2(shuffled == first, qPrintable(where));
        }
        for (const QString &a : std::as_const(names)) {
            QVERIFY2(!naturalLess(a, a), qPrintable(where));
            for (const QString &b : std::as_const(names)) {
                QVERIFY2(naturalCompare(a, b) == -naturalCompare(b, a), qPrintable(where + ": " + a + " / " + b));
                // Only pairs with a < b go on to the third loop. That is at most 120 * 119 / 2 =
                // 7140 pairs, or 856,800 triples instead of 1,728,000.
                if (!naturalLess(a, b))
                    continue;
                for (const QString &c : std::as_const(names)) {
                    if (naturalLess(b, c) && !naturalLess(a, c))
                        QFAIL(qPrintable(where + ": " + a + " < " + b + " < " + c + " but not " + a + " < " + c));
                }
            }
        }
    }

    void listings()
    {

        KV_LINUX_ONLY("symbolic links");
        QTemporaryDir dir;
        // This second folder lies beside the first, not below it, so a link to it really leaves
        // the tree.
        QTemporaryDir outside;
        QVERIFY(dir.isValid() && outside.isValid());
        const QDir root(dir.path());
        // mkpath also creates missing parents. The folder "empty" holds no file and must leave no
        // trace in the results.
        for (const char *folder : {"A", "A/deep", "b", "c10", "c2", ".cache", "empty"})
            QVERIFY(root.mkpath(QString::fromUtf8(folder)));
        for (const char *file : {"clip10.mp4", "clip2.mp4", "Clip1.mp4", ".hidden.mp4", "notes.txt", "A/y.mp4",
                                 "A/deep/z.mp4", "b/x.mp4", "c10/ten.mp4", "c2/two.mp4", ".cache/h.mp4"})
            QVERIFY(touch(root.filePath(QString::fromUtf8(file))));
        QVERIFY(touch(QDir(outside.path()).filePath(QStringLiteral("ext.mp4"))));
        // A link back to the top, one inside a sub-folder back to its parent,
        // a second way to a folder listed already, and links out of the tree
        // (to a folder beside it, to the whole machine, to our own process).
        QVERIFY(QFile::link(dir.path(), root.filePath(QStringLiteral("loop"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("A")), root.filePath(QStringLiteral("A/deep/up"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("A")), root.filePath(QStringLiteral("alias"))));
        QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("ext"))));
        QVERIFY(QFile::link(QStringLiteral("/"), root.filePath(QStringLiteral("b/machine"))));
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), root.filePath(QStringLiteral("c2/self"))));

        // Hidden files are listed, unlike the contents of hidden folders. Sub-folders and links to
        // folders do not appear.
        const QStringList files{".hidden.mp4", "Clip1.mp4", "clip2.mp4", "clip10.mp4", "notes.txt"};
        QCOMPARE(listFolderFiles(dir.path()), files);
        QCOMPARE(listFolderFiles(dir.path(), FolderListingOptions{false}), files);

        // A folder's own files come before those of its sub-folders, so A/y.mp4 precedes
        // A/deep/z.mp4. Folders follow the natural order too, c2 before c10.
        const QStringList all = files
            + QStringList{native("A/y.mp4"), native("A/deep/z.mp4"), native("b/x.mp4"), native("c2/two.mp4"),
                          native("c10/ten.mp4")};
        QStringList leftOut;
        const QStringList recursive = listFolderFiles(dir.path(), FolderListingOptions{true}, &leftOut);
        QCOMPARE(recursive, all);
        // Only links that lead outside are reported, in the order of the walk. loop, A/deep/up and
        // alias point to folders inside the tree and are passed over silently.
        QCOMPARE(leftOut, (QStringList{native("b/machine"), native("c2/self"), "ext"}));
        for (const QString &entry : recursive)
            QVERIFY2(QFileInfo(joinFolderAndName(dir.path(), entry)).isFile(), qPrintable(entry));
        // A trailing separator makes no difference.
        QCOMPARE(listFolderFiles(dir.path() + QLatin1Char('/'), FolderListingOptions{true}), all);

        // A hidden folder the user names is listed; only those found inside are skipped.
        QCOMPARE(listFolderFiles(root.filePath(QStringLiteral(".cache")), FolderListingOptions{true}),
                 QStringList{"h.mp4"});
        // Starting below a loop: the link up leads out of the chosen folder.
        leftOut.clear();
        QCOMPARE(listFolderFiles(root.filePath(QStringLiteral("A/deep")), FolderListingOptions{true}, &leftOut),
                 QStringList{"z.mp4"});
        // The same link went unreported from the top, where A was inside the tree. What counts as
        // outside is measured from the chosen folder.
        QCOMPARE(leftOut, QStringList{"up"});
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("recursive");
        for (const bool recursive : {false, true}) {
            const char *mode = recursive ? "recursive" : "flat";
            QTest::addRow("missing, %s", mode) << "missing" << recursive;
            QTest::addRow("a file, %s", mode) << "file.mp4" << recursive;
            QTest::addRow("only folders, %s", mode) << "holder" << recursive;
            QTest::addRow("no path, %s", mode) << "" << recursive;
        }
    }

    void unreadable()
    {
        QFETCH(QString, relative);
        QFETCH(bool, recursive);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(touch(dir.filePath(QStringLiteral("file.mp4"))));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("holder/inner")));
        // An empty name must not go through filePath, which would give the temporary folder
        // itself, and that holds file.mp4.
        const QString folder = relative.isEmpty() ? QString() : dir.filePath(relative);
        QCOMPARE(listFolderFiles(folder, FolderListingOptions{recursive}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folder_listing.moc"
