// kestrovid-cli with folders: --recursive, name order, and what is Skipped
// (non-videos found in a folder) against what still fails the run (a file
// named on the command line that is refused); the real encoder.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace testsupport;

class TestCliFolders : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_tree;

    ProgramResult cli(const QStringList &args)
    {
        return runProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"), args,
                          {QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                           QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
    }
    QString in(const QString &relative) const { return QDir(m_tree).filePath(relative); }
    // STATUS and SOURCE of each report line.
    static QList<QPair<QString, QString>> report(const ProgramResult &r)
    {
        QList<QPair<QString, QString>> out;
        for (const QString &line : r.outLines()) {
            const QStringList f = line.split(QLatin1Char('\t'));
            out.append({f.value(0), f.value(1)});
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(makeClip(m_clip, 0.5, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                       QStringLiteral("mp3")},
                         QStringLiteral("96x64")));
        // tree/ v10.avi v2.avi notes.txt   sub/ v1.avi readme.txt broken.avi   .cache/ v0.avi
        m_tree = m_dir.filePath(QStringLiteral("tree"));
        for (const char *d : {"sub", ".cache"})
            QVERIFY(QDir().mkpath(in(QLatin1String(d))));
        for (const char *name : {"v10.avi", "v2.avi", "sub/v1.avi", ".cache/v0.avi"})
            QVERIFY(QFile::copy(m_clip, in(QLatin1String(name))));
        for (const char *name : {"notes.txt", "sub/readme.txt", "sub/broken.avi"}) {
            QFile f(in(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("words\n");
        }
    }

    void folders_data()
    {
        QTest::addColumn<QStringList>("args"); // "@" stands for the tree, "@x" for a path in it
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines"); // STATUS SOURCE, in order
        QTest::addColumn<QStringList>("said"); // on standard error
        const QString warning = QStringLiteral("Some files are not supported or already exist and will not be added");
        const QString twice = QStringLiteral("@v2.avi is given more than once: the copy is Skipped");
        QTest::newRow("folder") << QStringList{"@"} << 0
                                << QStringList{"Skipped @notes.txt", "Complete @v2.avi", "Complete @v10.avi"}
                                << QStringList{warning};
        QTest::newRow("recursive")
            << QStringList{"--recursive", "@"} << 0
            << QStringList{"Skipped @notes.txt", "Complete @v2.avi", "Complete @v10.avi", "Skipped @sub/broken.avi",
                           "Skipped @sub/readme.txt", "Complete @sub/v1.avi"}
            << QStringList{warning};
        // A video's type the encoder cannot read: passed over in a folder,
        // news when named (a row "Unkown Format", no warning).
        QTest::newRow("unreadable video in a folder")
            << QStringList{"@sub"} << 0
            << QStringList{"Skipped @sub/broken.avi", "Skipped @sub/readme.txt", "Complete @sub/v1.avi"}
            << QStringList{warning};
        QTest::newRow("unreadable video named") << QStringList{"@sub/v1.avi", "@sub/broken.avi"} << 1
                                                << QStringList{"Complete @sub/v1.avi", "Unkown Format @sub/broken.avi"}
                                                << QStringList{};
        // Named on the command line, a refused file still fails the run, also when it is in a folder given.
        QTest::newRow("named non-video") << QStringList{"@", "@notes.txt"} << 1
                                         << QStringList{"Skipped @notes.txt", "Complete @v2.avi", "Complete @v10.avi",
                                                        "Refused @notes.txt"}
                                         << QStringList{warning};
        QTest::newRow("only non-videos") << QStringList{"@sub/readme.txt"} << 1
                                         << QStringList{"Refused @sub/readme.txt"} << QStringList{warning};
        QTest::newRow("dry run") << QStringList{"--dry-run", "--recursive", "@sub"} << 0
                                 << QStringList{"Skipped @sub/broken.avi", "Skipped @sub/readme.txt",
                                                "Waiting Conversion @sub/v1.avi"}
                                 << QStringList{warning};
        // A file given again converts once; the copy is Skipped, with the reason.
        QTest::newRow("named and in a folder")
            << QStringList{"@", "@v2.avi"} << 0
            << QStringList{"Skipped @notes.txt", "Complete @v2.avi", "Complete @v10.avi", "Skipped @v2.avi"}
            << QStringList{warning, twice};
        QTest::newRow("named twice") << QStringList{"@v2.avi", "@v2.avi"} << 0
                                     << QStringList{"Complete @v2.avi", "Skipped @v2.avi"} << QStringList{twice};
        QTest::newRow("dry run, named and in a folder")
            << QStringList{"--dry-run", "@v2.avi", "@"} << 0
            << QStringList{"Waiting Conversion @v2.avi", "Skipped @notes.txt", "Skipped @v2.avi",
                           "Waiting Conversion @v10.avi"}
            << QStringList{warning, twice};
    }

    void folders()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, said);
        const QString out = m_dir.filePath(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        QStringList given{QStringLiteral("--out"), out};
        for (const QString &a : std::as_const(args))
            given << (a.startsWith(QLatin1Char('@')) ? (a == QLatin1String("@") ? m_tree : in(a.mid(1))) : a);
        const ProgramResult r = cli(given);
        QList<QPair<QString, QString>> expected;
        for (const QString &l : std::as_const(lines)) {
            const int at = l.indexOf(QLatin1Char('@'));
            expected.append({l.left(at - 1), reportField(in(l.mid(at + 1)))});
        }
        QCOMPARE(report(r), expected);
        QCOMPARE(r.exitCode, exitCode);
        // The window's warning still names what was not added; a duplicate says why it is Skipped.
        for (QString text : std::as_const(said))
            QVERIFY2(r.err.contains(text.replace(QLatin1Char('@'), shown(m_tree + QLatin1Char('/')))), qPrintable(r.err));
        if (!said.contains(QStringLiteral("Some files are not supported or already exist and will not be added")))
            QVERIFY2(!r.err.contains(QStringLiteral("Some files are not supported")), qPrintable(r.err));
    }

    // A folder that cannot be read says so, with its path and the reason,
    // not that it is empty. As root the program runs without the rights
    // that pass over file modes, so the modes count for it too.
    void unreadableFolderSaysWhy_data()
    {
        QTest::addColumn<int>("mode"); // of the folder, which holds a clip unless it is "empty"
        QTest::addColumn<QString>("said");
        QTest::newRow("no rights") << 0 << "Cannot read the folder @: Permission denied";
        // Its names can be read: each file says why it is not added.
        QTest::newRow("names, but no way in") << int(QFile::ReadOwner) << "@/clip.avi: permission denied";
        QTest::newRow("empty") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) << "Selected Folder is empty.";
    }
    void unreadableFolderSaysWhy()
    {
#ifdef _WIN32
        QSKIP("Linux only: file modes");
#else
        QFETCH(int, mode);
        QFETCH(QString, said);
        const QString folder = m_dir.filePath(QStringLiteral("locked-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QDir().mkpath(folder));
        if (mode != int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            QVERIFY(QFile::copy(m_clip, folder + QStringLiteral("/clip.avi")));
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(mode)));
        const auto restore = qScopeGuard([folder] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
        QStringList args{QStringLiteral("--out"), m_dir.filePath(QStringLiteral("out-locked")), folder};
        if (::geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("running as root, and no setpriv to run without the rights that pass over file modes");
            args.prepend(program);
            args.prepend(QStringLiteral("--bounding-set=-dac_override,-dac_read_search"));
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        }
        const ProgramResult r = runProgram(program, args,
                                           {QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                                            QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                            QStringLiteral("QT_QPA_PLATFORM")});
        QVERIFY2(r.err.contains(QString(said).replace(QLatin1Char('@'), folder)), qPrintable(r.err));
        if (said != QLatin1String("Selected Folder is empty."))
            QVERIFY2(!r.err.contains(QStringLiteral("Selected Folder is empty.")), qPrintable(r.err));
        if (said.startsWith(QLatin1String("Cannot read")))
            QVERIFY(r.outLines().isEmpty());
#endif
    }

    // With --recursive a link that leads out of the folder (here to the
    // folder around it) is not followed: it is reported Skipped, and
    // standard error says where it leads.
    void linksOutOfTheFolderAreSkipped_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("run") << false;
        QTest::newRow("dry run") << true;
    }
    void linksOutOfTheFolderAreSkipped()
    {
#ifdef Q_OS_WIN
        QSKIP("symbolic links to folders need rights Windows seldom gives");
#else
        QFETCH(bool, dryRun);
        const QString tree = m_dir.filePath(QStringLiteral("linked"));
        if (!QFileInfo::exists(tree)) {
            QVERIFY(QDir().mkpath(tree));
            QVERIFY(QFile::copy(m_clip, tree + QStringLiteral("/v.avi")));
            QVERIFY(QFile::link(m_dir.path(), tree + QStringLiteral("/around")));
        }
        QStringList args{QStringLiteral("--recursive"), QStringLiteral("--out"),
                         m_dir.filePath(dryRun ? QStringLiteral("out-links-dry") : QStringLiteral("out-links")), tree};
        if (dryRun)
            args.prepend(QStringLiteral("--dry-run"));
        const ProgramResult r = cli(args);
        const QList<QPair<QString, QString>> expected{
            {dryRun ? QStringLiteral("Waiting Conversion") : QStringLiteral("Complete"), tree + QStringLiteral("/v.avi")},
            {QStringLiteral("Skipped"), tree + QStringLiteral("/around")}};
        QCOMPARE(report(r), expected);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QStringLiteral("kestrovid-cli: ") + tree + QStringLiteral("/around: leads out of the folder, to ")
                                + m_dir.path() + QLatin1Char('\n')),
                 qPrintable(r.err));
#endif
    }

    // The probe helpers a run starts are told to quit and have ended when
    // the program exits: a stand-in around the real helper notes its own
    // orderly end, which a killed one never reaches.
    void helpersEndBeforeTheProgram()
    {
        KV_LINUX_ONLY("a shell-script stand-in helper");
        const QString marker = m_dir.filePath(QStringLiteral("helper ends"));
        const QString helper = writeFakeEncoder(
            m_dir.path(), QStringLiteral("\"%1\"\necho ended >> \"%2\"")
                              .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-probe"), marker));
        for (const QString &mode : {QStringLiteral("--dry-run"), QStringLiteral("--quiet")}) {
            QFile::remove(marker);
            const ProgramResult r = runProgram(
                QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"),
                {mode, QStringLiteral("--recursive"), QStringLiteral("--out"), m_dir.filePath(QStringLiteral("out-helpers")), m_tree},
                {QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                 QStringLiteral("KESTROVID_PROBE=") + helper, QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(processesWithArgument(helper).isEmpty(), qPrintable(mode));
            QFile ends(marker);
            QVERIFY2(ends.open(QIODevice::ReadOnly), qPrintable(mode));
            QVERIFY(ends.readAll().startsWith("ended\n"));
        }
    }

    void helpTellsOfFolders()
    {
        const ProgramResult r = cli({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("--recursive")));
        QVERIFY(r.out.contains(QStringLiteral("Skipped")));
        QCOMPARE(cli({QStringLiteral("--recursive=yes"), m_tree}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliFolders)
#include "tst_cli_folders.moc"
