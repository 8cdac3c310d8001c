// The window on a machine set up the plain way: no desktop opener, files
// given on the command line.

#include "CRegister.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "HelpWindow.h"
#include "MyButton.h"
#include "Startup.h"
#include "Translations.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using testsupport::RecordingSink;
using testsupport::shown;

class tst_WindowInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void helpWithoutOpener();
    void helpWithOpener();
    void helpInTheWindowsLanguage_data();
    void helpInTheWindowsLanguage();
    void playWithoutPlayer();
    void startupPaths();
    void startupFoldersFollowTheSubFolderBox();

private:
    HelpWindow *helpWindow() const { return m_window->findChild<HelpWindow *>(); }

    QTemporaryDir m_dir;
    WindowFixture m_fixture;
    frmMain *m_window = nullptr;
    RecordingOpener *m_opener = nullptr;
    RecordingSink *m_sink = nullptr;
};

void tst_WindowInstall::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_WindowInstall::init()
{
    QVERIFY(m_fixture.start(m_dir.filePath(QStringLiteral("store"))));
    m_window = m_fixture.window.get();
    m_opener = m_fixture.opener.get();
    m_sink = m_fixture.sink.get();
    m_opener->result = false; // no desktop opener, or it failed
    m_sink->clear();          // start-up said nothing that matters here
}

void tst_WindowInstall::cleanup()
{
    QVERIFY(m_fixture.ender->modes.isEmpty());
    m_fixture.stop();
}

// The desktop cannot show the help: Kestrovid's own window shows it, in the
// window's colours, and follows its links.
void tst_WindowInstall::helpWithoutOpener()
{
    auto *help = m_window->findChild<QAbstractButton *>(QStringLiteral("MyButton1"));
    QVERIFY(help);
    QVERIFY(!helpWindow());
    QTest::mouseClick(help, Qt::LeftButton);

    const QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Help.html"));
    QCOMPARE(m_opener->opened, QList<QUrl>{page}); // the desktop was asked first
    HelpWindow *hw = helpWindow();
    QVERIFY(hw);
    QVERIFY(QTest::qWaitForWindowExposed(hw));
    QVERIFY(hw->isWindow());
    QCOMPARE(hw->windowTitle(), QStringLiteral("Kestrovid Help"));
    QVERIFY(m_sink->messages.isEmpty());

    QTextBrowser *browser = hw->findChild<QTextBrowser *>(QStringLiteral("txtHelp"));
    QVERIFY(browser);
    QCOMPARE(browser->source(), page);
    QCOMPARE(browser->documentTitle(), QStringLiteral("Kestrovid Help"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Waiting Conversion")));
    // Skinned: the body in the window's light scheme colour, its text colour.
    QCOMPARE(browser->palette().color(QPalette::Text), m_window->colorScheme().text());
    QImage shot = hw->grab().toImage();
    QCOMPARE(shot.pixelColor(1, shot.height() / 2), m_window->colorScheme().dark()); // the panel's border

    // An anchor in the page is followed in the window; the web goes to the opener.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#status")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("status"));
    QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), page);
    QCOMPARE(m_opener->opened.size(), 1);
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://ffmpeg.org/")));
    QCOMPARE(m_opener->opened.size(), 2);
    QCOMPARE(m_opener->opened.last(), QUrl(QStringLiteral("https://ffmpeg.org/")));
    QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), page);

    // Closed, then asked again: the same window comes back, on the page's top.
    auto *close = hw->findChild<MyButton *>(QStringLiteral("cmdCloseHelpWindow"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!hw->isVisible());
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(helpWindow(), hw);
    QCOMPARE(m_window->findChildren<HelpWindow *>().size(), 1);
    QVERIFY(hw->isVisible());
    QCOMPARE(browser->source(), page);

    // Esc closes it too, from the page as from the button.
    hw->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(hw));
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Escape);
    QVERIFY(!hw->isVisible());
}

void tst_WindowInstall::helpWithOpener()
{
    m_opener->result = true;
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("MyButton1")), Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 1);
    QVERIFY(!helpWindow());
}

// The help comes in the window's language, chosen as its texts are; a
// language without a help page of its own gets the English one.
void tst_WindowInstall::helpInTheWindowsLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "Help_de.html" << "Kestrovid-Hilfe";
    QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << "Help_de.html" << "Kestrovid-Hilfe";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::Canada) << "Help_fr.html" << "Aide de Kestrovid";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "Help.html" << "Kestrovid Help";
    QTest::newRow("untranslated") << QLocale(QLocale::Italian, QLocale::Italy) << "Help.html" << "Kestrovid Help";
}

void tst_WindowInstall::helpInTheWindowsLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, page);
    QFETCH(QString, title);
    m_fixture.stop();
    const auto english = qScopeGuard([] { translations::install(qApp, QLocale::c()); });
    translations::install(qApp, locale);
    QVERIFY(m_fixture.start(m_dir.filePath(QStringLiteral("store"))));
    m_window = m_fixture.window.get();
    m_opener = m_fixture.opener.get();
    m_sink = m_fixture.sink.get();

    m_opener->result = true; // the desktop shows it
    auto *help = m_window->findChild<QAbstractButton *>(QStringLiteral("MyButton1"));
    QTest::mouseClick(help, Qt::LeftButton);
    const QUrl expected = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1Char('/') + page);
    QCOMPARE(m_opener->opened, QList<QUrl>{expected});

    m_opener->result = false; // Kestrovid's own window shows it
    QTest::mouseClick(help, Qt::LeftButton);
    HelpWindow *hw = helpWindow();
    QVERIFY(hw);
    QCOMPARE(hw->windowTitle(), title);
    QTextBrowser *browser = hw->findChild<QTextBrowser *>(QStringLiteral("txtHelp"));
    QCOMPARE(browser->source(), expected);
    QCOMPARE(browser->documentTitle(), title); // the page's own title, in its language
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#keys")));
    QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), expected);
    QVERIFY(m_sink->messages.isEmpty());
}

// No program plays the file: a message says so and names it.
void tst_WindowInstall::playWithoutPlayer()
{
    FileRow row;
    row.FilePath = shown(QStringLiteral("/videos/holiday clip.avi"));
    m_window->fileList()->appendRow(row);
    auto *play = m_window->findChild<QAbstractButton *>(QStringLiteral("cmdPlay"));
    auto *grid = m_window->findChild<QAbstractItemView *>(QStringLiteral("Grid"));
    QVERIFY(play && grid);
    grid->setCurrentIndex(m_window->fileList()->index(0, FileListModel::ColFilePath));
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(m_opener->opened, QList<QUrl>{QUrl::fromLocalFile(row.FilePath)});
    QCOMPARE(m_sink->messages.size(), 1);
    QCOMPARE(m_sink->messages.at(0).first, MessageKind::Exclamation);
    QCOMPARE(m_sink->messages.at(0).second, noPlayerText(row.FilePath));
    QVERIFY(m_sink->messages.at(0).second.contains(QStringLiteral("No program was found to play")));
    QVERIFY(m_sink->messages.at(0).second.contains(row.FilePath));

    // With a player nothing is said.
    m_sink->clear();
    m_opener->result = true;
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 2);
    QVERIFY(m_sink->messages.isEmpty());
}

// `kestrovid FILE... FOLDER...`: files join as a drop would bring them,
// folders through the folder road; relative paths from the working folder.
void tst_WindowInstall::startupPaths()
{
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    const QString work = m_dir.filePath(QStringLiteral("work"));
    const QString folder = m_dir.filePath(QStringLiteral("a folder"));
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(folder));
    const QStringList small{QStringLiteral("-c:v"), QStringLiteral("mpeg4")};
    const QString one = QDir(work).filePath(QStringLiteral("one.avi"));
    const QString two = m_dir.filePath(QStringLiteral("two.mkv"));
    const QString inFolder = QDir(folder).filePath(QStringLiteral("three.mp4"));
    for (const QString &clip : {one, two, inFolder})
        QVERIFY(testsupport::makeClip(clip, 0.5, small, QStringLiteral("160x120")));

    QStringList unknown;
    startup::addStartupPaths(m_window->adder(),
                             {QStringLiteral("one.avi"), QUrl::fromLocalFile(two).toString(), QStringLiteral("--bogus"),
                              folder, QStringLiteral("--"), QStringLiteral("-not-an-option.avi")},
                             work, m_window->folderListingOptions(), &unknown);
    QCOMPARE(unknown, QStringList{QStringLiteral("--bogus")});
    FileListModel *list = m_window->fileList();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->adder()->isBusy() && list->rowCount() >= 3, 60000);
    QStringList paths;
    for (int i = 0; i < list->rowCount(); ++i)
        paths << list->row(i).FilePath;
    // The drop's files come in given order; the folder is listed on the side.
    QVERIFY2(paths.size() == 3, qPrintable(paths.join(QLatin1Char('|'))));
    QVERIFY(paths.indexOf(shown(one)) >= 0 && paths.indexOf(shown(two)) > paths.indexOf(shown(one)));
    QVERIFY(paths.contains(shown(inFolder)));
    for (int i = 0; i < list->rowCount(); ++i)
        QCOMPARE(list->status(i), QStringLiteral("Waiting Conversion"));
}

// A folder named on the command line is listed as "Add Folder..." would
// list it: with its sub-folders when the box is ticked.
void tst_WindowInstall::startupFoldersFollowTheSubFolderBox()
{
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    const QString folder = m_dir.filePath(QStringLiteral("nested"));
    const QString top = QDir(folder).filePath(QStringLiteral("top.mp4"));
    const QString deep = QDir(folder).filePath(QStringLiteral("sub/deep.mp4"));
    QVERIFY(QDir().mkpath(QFileInfo(deep).path()));
    const QStringList small{QStringLiteral("-c:v"), QStringLiteral("mpeg4")};
    for (const QString &clip : {top, deep})
        QVERIFY(testsupport::makeClip(clip, 0.5, small, QStringLiteral("160x120")));

    auto *box = m_window->findChild<QAbstractButton *>(QStringLiteral("chkSubFolders"));
    QVERIFY(box);
    box->setChecked(true);
    QVERIFY(m_window->folderListingOptions().recursive);
    startup::addStartupPaths(m_window->adder(), {folder}, m_dir.path(), m_window->folderListingOptions());
    FileListModel *list = m_window->fileList();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->adder()->isBusy() && list->rowCount() >= 2, 60000);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->row(0).FilePath, shown(top));
    QCOMPARE(list->row(1).FilePath, shown(deep));
    box->setChecked(false); // the choice is saved with the window: later cases start unticked
}

QTEST_MAIN(tst_WindowInstall)
#include "tst_window_install.moc"
