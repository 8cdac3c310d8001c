// Loading, saving and restoring the window's choices on the real format panel
// and the four folder controls, with the shipped catalogs and a temporary store.

#include "CRegister.h"
#include "PathUtil.h"
#include "FormatPanel.h"
#include "Settings.h"
#include "SettingsBinding.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingSink;

namespace {

const quint32 HKLM = CRegister::HKeyLocalMachine;
// Default handed to the registry read, so an absent value can be told apart from one stored as
// empty text.
const QString Missing = QStringLiteral("<missing>");

// The part of the window the settings touch: the format panel and the
// output folder controls the main window owns.
struct Window
{
    // Parent of all the controls below, directly or through the panel, so it deletes them when the
    // Window goes out of scope. The raw pointers need no delete and must not be used after that.
    QWidget root;
    FormatPanel *panel;
    QRadioButton *other;
    QRadioButton *same;
    QLineEdit *path;
    QPushButton *browse;

    // Builds the controls and fills the lists, but loads no settings: a test calls LoadSettings
    // itself, after it has prepared the store and attached its spies. An empty path means the
    // shipped catalog.
    explicit Window(const QString &presets = QString(), const QString &codecs = QString())
    {
        root.resize(900, 400);
        panel = new FormatPanel(&root);
        same = new QRadioButton(QStringLiteral("Same folder as input file"), &root);
        // The settings functions get nothing but the root widget, so the folder controls must be
        // in its tree. Their object names are the same texts their values are stored under.
        same->setObjectName(QStringLiteral("optSameFolder"));
        same->move(600, 20);
        other = new QRadioButton(QStringLiteral("Other folder"), &root);
        other->setObjectName(QStringLiteral("optOtherFolder"));
        other->move(600, 40);
        path = new QLineEdit(&root);
        path->setObjectName(QStringLiteral("txtOutPath"));
        path->setGeometry(600, 60, 280, 22);
        browse = new QPushButton(QStringLiteral("Browse..."), &root);
        browse->setObjectName(QStringLiteral("cmdBrowse"));
        browse->move(600, 90);
        // The window's part: answer the panel's "Restore Defaults".
        QObject::connect(panel, &FormatPanel::defaultsRequested, &root, [this] { RestoreDefaults(&root); });
        // The two paths are independent: an empty one selects the loader without an argument. The
        // presets fill the category, label and container lists, the codecs the lists of the custom
        // mode.
        presets.isEmpty() ? panel->LoadPresets() : panel->LoadPresets(presets);
        codecs.isEmpty() ? panel->LoadCodecs() : panel->LoadCodecs(codecs);
    }

    // Gives null when no child has both this name and this type. The tests dereference the result
    // at once, so a name must be spelled exactly as the panel spells it, as in cmbCASmapleRate.
    QComboBox *combo(const char *name) const { return root.findChild<QComboBox *>(QString::fromLatin1(name)); }
    QLineEdit *edit(const char *name) const { return root.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QWidget *widget(const char *name) const { return root.findChild<QWidget *>(QString::fromLatin1(name)); }
};

// Reads through a registry object of its own and not through AppSettings, so a test sees the
// stored text itself, before any parsing or replacement by a default.
QString stored(const QString &name)
{
    CRegister reg;
    return reg.REGGetSetting(HKLM, Settings::key(), name, Missing);
}

// QVERIFY returns from this helper alone. After a failed write the test is marked as failed, but
// the caller still runs on to its next line.
void store(const QString &name, const QString &value)
{
    CRegister reg;
    QVERIFY(reg.REGSaveSetting(HKLM, Settings::key(), name, value));
}

// Replaces the file with the text as UTF-8. A write error is reported as -1 and gives false; an
// empty text writes 0 bytes and counts as success.
bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Names what differs between two panel states, joined by commas; an empty result means they agree.
// A list agrees when both its entries and its current index match, so the same index in a
// differently filled list is reported.
QString sameLists(const FormatState &a, const FormatState &b)
{
    QStringList diffs;
    // Pointers into the two arguments, so the entries are compared without being copied. A list
    // added to FormatState needs a row here, or a difference in it goes unnoticed.
    const QPair<const char *, QPair<const ChoiceList *, const ChoiceList *>> lists[] = {
        {"cmbCategory", {&a.cmbCategory, &b.cmbCategory}},
        {"cmbOutVCodec", {&a.cmbOutVCodec, &b.cmbOutVCodec}},
        {"cmbOutFormat", {&a.cmbOutFormat, &b.cmbOutFormat}},
        {"cmbCustContainer", {&a.cmbCustContainer, &b.cmbCustContainer}},
        {"cmbCACodec", {&a.cmbCACodec, &b.cmbCACodec}},
        {"cmbCASmapleRate", {&a.cmbCASmapleRate, &b.cmbCASmapleRate}},
        {"cmbCVCodec", {&a.cmbCVCodec, &b.cmbCVCodec}},
        {"cmbCVSize", {&a.cmbCVSize, &b.cmbCVSize}},
        {"cmbCVAspect", {&a.cmbCVAspect, &b.cmbCVAspect}}};
    for (const auto &l : lists)
        if (l.second.first->entries != l.second.second->entries || l.second.first->index != l.second.second->index)
            diffs << QString::fromLatin1(l.first);
    if (a.optFormat != b.optFormat)
        diffs << QStringLiteral("optFormat");
    // The four typed fields share one name in the result, so a failure with "texts" does not say
    // which of them differs.
    if (a.txtCABirate != b.txtCABirate || a.txtChannels != b.txtChannels || a.txtCVBitrate != b.txtCVBitrate
        || a.txtFrameRate != b.txtFrameRate)
        diffs << QStringLiteral("texts");
    return diffs.join(QStringLiteral(", "));
}

} // namespace

// Qt Test calls init before each test and before each data row, so a row starts with an empty
// store and cannot see what an earlier row saved. A slot ending in _data supplies the rows for the
// slot named without that ending.
class tst_Settings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void firstStart();
    void saveThenLoadRoundTrips();
    void shrunkenCatalog_data();
    void shrunkenCatalog();
    void storedCustomMode();
    void restoreDefaultsAfterSameFolder();
    void corruptValues_data();
    void corruptValues();
    void presetIndexNamingNothing_data();
    void presetIndexNamingNothing();
    void unreadableStore();
    void typedValues_data();
    void typedValues();
    void savedTextsKeepTheirForm();

private:
    // Replaced by init for each test or row. The folder below it lives as long as the test object
    // and holds the small catalogs, which are written anew for each row.
    QScopedPointer<QTemporaryDir> m_store;
    QTemporaryDir m_files;
};

void tst_Settings::initTestCase()
{
    // Points the standard configuration and data locations at test folders, so a run leaves the
    // user's own files there alone.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_Settings::init()
{
    // The new folder is made before the old one is deleted, so the two cannot share a path. The
    // old store file goes with its folder.
    m_store.reset(new QTemporaryDir);
    QVERIFY(m_store->isValid());
    // Has to be set before a test touches the store, since the tests expect the settings file
    // inside this folder; unreadableStore relies on that to block the file.
    qputenv("KESTROVID_SETTINGS_DIR", m_store->path().toLocal8Bit());
}

void tst_Settings::cleanupTestCase()
{
    qunsetenv("KESTROVID_SETTINGS_DIR");
}

// With an empty store, everything shown after loading must come from the defaults. The test pins
// them down one by one, so a changed default or a reordered catalog has to be changed here too.
void tst_Settings::firstStart()
{
    RecordingSink sink;
    Window w;
    // Attached after the Window is built, so summaries sent while the catalogs were loading are
    // not counted. The single signal expected below is then the one from LoadSettings.
    QSignalSpy summary(w.panel, &FormatPanel::formatSummaryChanged);
    LoadSettings(&w.root);
    w.root.show();

    // Output folder: the other folder, the videos folder's "Converted Files".
    QVERIFY(w.other->isChecked());
    QVERIFY(!w.same->isChecked());
    // Compared twice: with the function the program uses, then with the path spelled out for the
    // platform. The first alone would still pass if the function itself began to give another
    // folder.
    QCOMPARE(w.path->text(), defaultOutputFolder());
#ifdef Q_OS_WIN
    QCOMPARE(w.path->text(), QStringLiteral("C:\\Converted Files"));
#else
    QCOMPARE(w.path->text(),
             QDir::toNativeSeparators(QDir(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation))
                                          .filePath(QStringLiteral("Converted Files"))));
#endif
    QVERIFY(w.path->isEnabled());
    QVERIFY(w.browse->isEnabled());

    // Presets mode: second category, its second label, that label's second container.
    QVERIFY(w.root.findChild<QRadioButton *>(QStringLiteral("optFormat_0"))->isChecked());
    // A child is visible only when its window is shown too, so this check depends on the show call
    // above.
    QVERIFY(w.widget("frFormat_0")->isVisible());
    // Position and text are both checked: the position fails if the default index changes, the
    // text if the catalog's order does.
    QCOMPARE(w.combo("cmbCategory")->currentIndex(), 1);
    QCOMPARE(w.combo("cmbCategory")->currentText(), QStringLiteral("Web and Sharing"));
    QCOMPARE(w.combo("cmbOutVCodec")->currentIndex(), 1);
    QCOMPARE(w.combo("cmbOutVCodec")->currentText(), QStringLiteral("H.264 HD 720p"));
    QCOMPARE(w.combo("cmbOutFormat")->currentIndex(), 1);
    QCOMPARE(w.combo("cmbOutFormat")->currentText(), QStringLiteral("mp4"));

    // Custom: AVI, second audio and video codec entries, 22.05 KHz, as input, 64, 2, 320, 25.
    QCOMPARE(w.combo("cmbCustContainer")->currentText(), QStringLiteral("AVI"));
    QCOMPARE(w.combo("cmbCACodec")->currentIndex(), 1);
    QCOMPARE(w.combo("cmbCACodec")->currentText(), QStringLiteral("MP3 (LAME)"));
    QCOMPARE(w.combo("cmbCASmapleRate")->currentText(), QStringLiteral("22.05 KHz"));
    QCOMPARE(w.combo("cmbCVCodec")->currentIndex(), 1);
    QCOMPARE(w.combo("cmbCVCodec")->currentText(), QStringLiteral("MPEG-4 Part 2 (Xvid/DivX compatible)"));
    QCOMPARE(w.combo("cmbCVSize")->currentText(), QStringLiteral("[As Input]"));
    QCOMPARE(w.combo("cmbCVAspect")->currentText(), QStringLiteral("[As Input]"));
    QCOMPARE(w.edit("txtCABirate")->text(), QStringLiteral("64"));
    QCOMPARE(w.edit("txtChannels")->text(), QStringLiteral("2"));
    QCOMPARE(w.edit("txtCVBitrate")->text(), QStringLiteral("320"));
    QCOMPARE(w.edit("txtFrameRate")->text(), QStringLiteral("25"));

    // The summary is written last.
    QCOMPARE(summary.size(), 1);
    QCOMPARE(summary.at(0).at(0).toString(),
             QStringLiteral("Category:Web and Sharing, Codec:\"H.264 HD 720p\", Container:\"mp4\""));
    const ConversionOptions o = w.panel->GetParamaters();
    // Just the start of the arguments is fixed here, so the preset's other options can change in
    // the catalog without breaking this test.
    QVERIFY(o.text.startsWith(QStringLiteral("-c:v libx264 ")));
    QCOMPARE(o.extension, QStringLiteral("mp4"));
    QVERIFY(sink.messages.isEmpty());
    // Loading writes nothing.
    QVERIFY(!QFile::exists(StoreLocation().filePath()));
}

// Sets the controls away from their defaults, saves, and loads into a second window. A value that
// was not saved or not loaded would show its default there and be reported.
void tst_Settings::saveThenLoadRoundTrips()
{
    RecordingSink sink;
    // Declared outside the block because the first window is destroyed at its end. The second
    // window can then get the values from the store alone.
    FormatState saved;
    {
        Window w;
        LoadSettings(&w.root);
        w.same->setChecked(true);
        w.path->setText(QStringLiteral("/tmp/out dir/\u00e9t\u00e9"));
        // Nothing in Window reacts to the folder options, so the test disables the path and Browse
        // by hand, as they would be in the real window.
        w.path->setEnabled(false);
        w.browse->setEnabled(false);
        w.panel->showFormat(1);
        // Category, then label, then container: what a list offers depends on the choice before
        // it, so setting them in another order could undo a choice already made.
        w.combo("cmbCategory")->setCurrentIndex(3);
        w.combo("cmbOutVCodec")->setCurrentIndex(1);
        // The last container, whatever their number: with 3 entries this is index 2.
        w.combo("cmbOutFormat")->setCurrentIndex(w.combo("cmbOutFormat")->count() - 1);
        w.combo("cmbCustContainer")->setCurrentIndex(7);
        w.combo("cmbCACodec")->setCurrentIndex(3);
        w.combo("cmbCASmapleRate")->setCurrentIndex(8);
        w.combo("cmbCVCodec")->setCurrentIndex(4);
        w.combo("cmbCVSize")->setCurrentIndex(13);
        w.combo("cmbCVAspect")->setCurrentIndex(2);
        w.edit("txtCABirate")->setText(QStringLiteral("128"));
        w.edit("txtChannels")->setText(QStringLiteral("1"));
        w.edit("txtCVBitrate")->setText(QStringLiteral("2500"));
        w.edit("txtFrameRate")->setText(QStringLiteral("29.97"));
        saved = w.panel->formatState();
        SaveSettings(&w.root);
    }
    // The stored forms.
    QCOMPARE(stored(QStringLiteral("optOtherFolder")), QStringLiteral("False"));
    QCOMPARE(stored(QStringLiteral("optSameFolder")), QStringLiteral("True"));
    QCOMPARE(stored(QStringLiteral("optFormat")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("cmbCategory")), QStringLiteral("3"));
    QCOMPARE(stored(QStringLiteral("cmbCVSize")), QStringLiteral("13"));
    QCOMPARE(stored(QStringLiteral("txtFrameRate")), QStringLiteral("29.97"));
    QCOMPARE(stored(QStringLiteral("txtOutPath")), QStringLiteral("/tmp/out dir/\u00e9t\u00e9"));

    Window fresh;
    // Shown before loading, while firstStart shows its window afterwards, so the right frame has
    // to appear in both orders.
    fresh.root.show();
    LoadSettings(&fresh.root);
    const QString diffs = sameLists(saved, fresh.panel->formatState());
    QVERIFY2(diffs.isEmpty(), qPrintable(diffs));
    // The blank at the end belongs to the catalog text; trimming it would make the comparison
    // fail.
    QCOMPARE(fresh.combo("cmbCVSize")->currentText(), QStringLiteral("qsxga(2560x2048) "));
    QVERIFY(fresh.same->isChecked());
    QVERIFY(!fresh.other->isChecked());
    QCOMPARE(fresh.path->text(), QStringLiteral("/tmp/out dir/\u00e9t\u00e9"));
    // A new line edit starts enabled, so this shows that loading itself disables the path when the
    // same folder was chosen.
    QVERIFY(!fresh.path->isEnabled());
    QVERIFY(!fresh.browse->isEnabled());
    QVERIFY(fresh.widget("frFormat_1")->isVisible());
    QVERIFY(sink.messages.isEmpty());
}

void tst_Settings::shrunkenCatalog_data()
{
    QTest::addColumn<QStringList>("values"); // name=value pairs stored before loading
    QTest::addColumn<QString>("named");      // what the one message names; empty: no message
    // The lists hold one entry, so 0 is the one usable index and all five stored values lie past
    // the end. They are expected together in a single message.
    QTest::newRow("stored indexes past the lists")
        << QStringList{"cmbCategory=4", "cmbOutVCodec=3", "cmbOutFormat=2", "cmbCACodec=5", "cmbCVCodec=6"}
        << "cmbCategory=4, cmbOutVCodec=3, cmbOutFormat=2, cmbCACodec=5, cmbCVCodec=6";
    // The first-start choice is index 1 in these lists, which is also past a one-entry list.
    // Nothing was saved here, so no message may blame a saved value.
    QTest::newRow("first-start indexes on one-entry lists") << QStringList() << QString();
}

// Loads settings against catalogs that offer less than when the values were saved. Whether the
// index comes from the store or from the defaults, the lists must end on their first entry and
// still give usable arguments.
void tst_Settings::shrunkenCatalog()
{
    QFETCH(QStringList, values);
    const QString presets = m_files.filePath(QStringLiteral("small presets.xml"));
    const QString codecs = m_files.filePath(QStringLiteral("small codecs.xml"));
    // One preset gives one category, one label and one container. The codec file below likewise
    // gives one entry for each codec list.
    QVERIFY(writeFile(presets, QStringLiteral("<?xml version=\"1.0\"?>\r\n<presets>\r\n<preset>\r\n<label>One</label>\r\n"
                                              "<params>-c:v mpeg4</params>\r\n<extension>avi</extension>\r\n"
                                              "<category>Only</category>\r\n</preset>\r\n</presets>\r\n")));
    QVERIFY(writeFile(codecs, QStringLiteral("<?xml version=\"1.0\"?>\r\n<codecs>\r\n<codec>\r\n<name>mpeg4</name>\r\n"
                                             "<description>MPEG-4</description>\r\n<type>video codec</type>\r\n</codec>\r\n"
                                             "<codec>\r\n<name>mp3</name>\r\n<description>MP3</description>\r\n"
                                             "<type>audio codec</type>\r\n</codec>\r\n</codecs>\r\n")));
    // Splits at the first equals sign: the name is the part before it and the value all that
    // follows, so a value may itself contain one.
    for (const QString &v : values)
        store(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    RecordingSink sink;
    Window w(presets, codecs);
    LoadSettings(&w.root);
    // The index must be 0 and not -1: an empty selection would leave the panel without a preset to
    // convert with.
    for (const char *name : {"cmbCategory", "cmbOutVCodec", "cmbOutFormat", "cmbCACodec", "cmbCVCodec"})
        QVERIFY2(w.combo(name)->currentIndex() == 0, name);
    QCOMPARE(w.panel->formatSummary(), QStringLiteral("Category:Only, Codec:\"One\", Container:\"avi\""));
    QCOMPARE(w.panel->GetParamaters().text, QStringLiteral("-c:v mpeg4"));
    QFETCH(QString, named);
    // The expected message is built from the row's own list, in the row's order, so the order in
    // which the values are named is checked as well.
    QCOMPARE(sink.texts(), named.isEmpty() ? QStringList{} : QStringList{unusableSavedFormatText(named.split(", "))});
}

// Stores the mode alone. The custom fields therefore show their first-start values, and the
// summary and arguments must describe these and not the preset.
void tst_Settings::storedCustomMode()
{
    store(QStringLiteral("optFormat"), QStringLiteral("1"));
    Window w;
    w.root.show();
    QSignalSpy summary(w.panel, &FormatPanel::formatSummaryChanged);
    LoadSettings(&w.root);
    QVERIFY(w.root.findChild<QRadioButton *>(QStringLiteral("optFormat_1"))->isChecked());
    QVERIFY(!w.root.findChild<QRadioButton *>(QStringLiteral("optFormat_0"))->isChecked());
    QVERIFY(w.widget("frFormat_1")->isVisible());
    QVERIFY(!w.widget("frFormat_0")->isVisible());
    QCOMPARE(summary.size(), 1);
    QCOMPARE(summary.at(0).at(0).toString(),
             QStringLiteral("Container:AVI, Video Codec:\"MPEG-4 Part 2 (Xvid/DivX compatible)\", Audio Codec:\"MP3 (LAME)\""));
    const ConversionOptions o = w.panel->GetParamaters();
    // The fields are turned into plain units: 22.05 KHz becomes 22050, 64 becomes 64000 and 320
    // becomes 320000. Size and aspect stand at [As Input] and add no argument.
    QCOMPARE(o.text, QStringLiteral("-ar 22050 -ab 64000 -acodec libmp3lame -ac 2 -vcodec mpeg4 -b 320000 -r 25"));
    QCOMPARE(o.extension, QStringLiteral("AVI"));
}

void tst_Settings::restoreDefaultsAfterSameFolder()
{
    RecordingSink sink;
    Window w;
    w.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.root));
    LoadSettings(&w.root);
    // The user chose the same folder (the window's option handler disables
    // the path and Browse), custom mode and another bit rate, then closed.
    w.same->setChecked(true);
    w.path->setEnabled(false);
    w.browse->setEnabled(false);
    w.path->setText(QStringLiteral("/elsewhere"));
    w.panel->showFormat(1);
    w.edit("txtCVBitrate")->setText(QStringLiteral("999"));
    SaveSettings(&w.root);
    // Shows that the save reached the store. Without it, the check for missing values at the end
    // would also pass if nothing had ever been written.
    QCOMPARE(stored(QStringLiteral("txtCVBitrate")), QStringLiteral("999"));

    // Both spies start after the first load and the save, so they count what the restore alone
    // sends.
    QSignalSpy restored(w.panel, &FormatPanel::defaultsRestored);
    QSignalSpy summary(w.panel, &FormatPanel::formatSummaryChanged);
    // Clicks the real button, so the whole path is tested: the panel asks for the defaults, and
    // the Window's connection answers with RestoreDefaults.
    QTest::mouseClick(w.root.findChild<QPushButton *>(QStringLiteral("cmdDefaults")), Qt::LeftButton);
    QCOMPARE(restored.size(), 1);
    QVERIFY(w.other->isChecked());
    QVERIFY(!w.same->isChecked());
    // The test disabled these by hand above, so the restore must enable them itself along with
    // switching back to the other folder.
    QVERIFY(w.path->isEnabled());
    QVERIFY(w.browse->isEnabled());
    QCOMPARE(w.path->text(), defaultOutputFolder());
    QVERIFY(w.root.findChild<QRadioButton *>(QStringLiteral("optFormat_0"))->isChecked());
    QCOMPARE(w.edit("txtCVBitrate")->text(), QStringLiteral("320"));
    QCOMPARE(summary.size(), 1);
    // The stored values are gone until the next save.
    for (const Settings::Value &v : AppSettings().table())
        QCOMPARE(stored(v.name), Missing);
    QVERIFY(sink.messages.isEmpty());
}

void tst_Settings::corruptValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("control"); // what to look at
    QTest::addColumn<QString>("expected"); // its text, or "checked"/"unchecked" for an option
    QTest::addColumn<bool>("named"); // a format value left unused is named in a message

    // Every other value is stored valid (see corruptValues), so a skipped
    // step is told apart from a missing value.
    QTest::newRow("mode not a number") << "optFormat" << "x" << "optFormat_0" << "checked" << true;
    QTest::newRow("mode out of range") << "optFormat" << "2" << "optFormat_0" << "checked" << true;
    // A refused category is not treated like a missing one: first start would select "Web and
    // Sharing", but this row expects another entry.
    QTest::newRow("category not a number") << "cmbCategory" << "abc" << "cmbCategory" << "Phones and Tablets" << true;
    QTest::newRow("category negative") << "cmbCategory" << "-7" << "cmbCategory" << "Phones and Tablets" << true;
    QTest::newRow("label past its list") << "cmbOutVCodec" << "99" << "cmbOutVCodec" << "Apple ProRes 422 HQ" << true;
    // Lists are stored by position, so even the visible text of an entry is refused. The empty
    // expected text means that nothing is selected.
    QTest::newRow("container not a number") << "cmbCustContainer" << "AVI" << "cmbCustContainer" << "" << true;
    QTest::newRow("sample rate negative") << "cmbCASmapleRate" << "-3" << "cmbCASmapleRate" << "" << true;
    QTest::newRow("video codec negative") << "cmbCVCodec" << "-7" << "cmbCVCodec" << "H.264 / AVC" << true;
    QTest::newRow("size past its list") << "cmbCVSize" << "29" << "cmbCVSize" << "" << true;
    // -1 is a valid way to store an empty list choice, so the list is left without a selection and
    // no message is due.
    QTest::newRow("-1 is no selection") << "cmbCVAspect" << "-1" << "cmbCVAspect" << "" << false;
    QTest::newRow("option not a truth value") << "optSameFolder" << "maybe" << "optSameFolder" << "unchecked" << false;
    // The valid set already stores True for the other folder. The same folder is applied after it,
    // and radio buttons under one parent exclude each other, so the first is unchecked again.
    QTest::newRow("both options true: the later wins") << "optSameFolder" << "True" << "optOtherFolder" << "unchecked" << false;
}

// Stores a full valid set with one value replaced by the row's bad one, then checks the control
// concerned, the fields around it and the message.
void tst_Settings::corruptValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    QFETCH(bool, named);

    // These values differ from the defaults where the later checks look: frame rate 30 instead of
    // 25, size 3 instead of [As Input], mode 1 instead of 0. A field that fell back to its default
    // is thus noticed.
    const QStringList valid{"optOtherFolder=True", "optSameFolder=False", "txtOutPath=/base", "optFormat=1",
                            "cmbCategory=3",      "cmbOutVCodec=1",      "cmbOutFormat=0",   "cmbCustContainer=7",
                            "cmbCACodec=0",       "cmbCASmapleRate=8",   "cmbCVCodec=2",     "cmbCVSize=3",
                            "cmbCVAspect=2",      "txtCABirate=128",     "txtChannels=1",    "txtCVBitrate=900",
                            "txtFrameRate=30"};
    for (const QString &v : valid) {
        const QString n = v.section(QLatin1Char('='), 0, 0);
        store(n, n == name ? value : v.section(QLatin1Char('='), 1));
    }
    RecordingSink sink;
    Window w;
    LoadSettings(&w.root);

    QWidget *target = w.root.findChild<QWidget *>(control);
    QVERIFY(target);
    if (auto *combo = qobject_cast<QComboBox *>(target))
        QCOMPARE(combo->currentText(), expected);
    else if (auto *option = qobject_cast<QRadioButton *>(target))
        QCOMPARE(option->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"), expected);

    // The steps after a bad one still run.
    QCOMPARE(w.edit("txtFrameRate")->text(), QStringLiteral("30"));
    QCOMPARE(w.path->text(), QStringLiteral("/base"));
    // The list a row damages was judged above by the row's own expected text, so it is left out of
    // these checks.
    if (name != QLatin1String("cmbCVSize"))
        QCOMPARE(w.combo("cmbCVSize")->currentText(), QStringLiteral("cif(352x288)"));
    if (name != QLatin1String("cmbCASmapleRate"))
        QCOMPARE(w.combo("cmbCASmapleRate")->currentText(), QStringLiteral("48 KHz"));
    // A refused category changes which labels are offered, so the label can be predicted only when
    // both the category and the label were stored valid.
    if (!name.startsWith(QLatin1String("cmbCategory")) && !name.startsWith(QLatin1String("cmbOutVCodec")))
        QCOMPARE(w.combo("cmbOutVCodec")->currentText(), QStringLiteral("Apple ProRes 422"));
    // Said once, with the value and the file it is kept in.
    const QStringList said{"The saved format choice " + name + "=" + value + " in "
                           + QDir::toNativeSeparators(StoreLocation().filePath())
                           + " names nothing that can be chosen; it is not used."};
    QCOMPARE(sink.texts(), named ? said : QStringList{});
}

void tst_Settings::typedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // False when the stored text was refused and replaced. A missing value counts as fitting, as
    // the last row shows.
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("text"); // the value written back

    QTest::newRow("jobs auto, any case") << "cmbJobs" << "auto" << true << "Auto";
    QTest::newRow("jobs in range") << "cmbJobs" << "4" << true << "4";
    QTest::newRow("jobs zero") << "cmbJobs" << "0" << false << "Auto";
    QTest::newRow("jobs at the top of the range") << "cmbJobs" << "8" << true << "8";
    QTest::newRow("jobs past the range") << "cmbJobs" << "9" << false << "Auto";
    QTest::newRow("segments off, any case") << "cmbSegments" << "OFF" << true << "Off";
    QTest::newRow("segments a count") << "cmbSegments" << "6" << true << "6";
    QTest::newRow("segments not a count") << "cmbSegments" << "many" << false << "Auto";
    // An empty text is not a null one: it is really stored, and then refused. The null string in
    // the last row means that nothing is stored.
    QTest::newRow("segments empty") << "cmbSegments" << "" << false << "Auto";
    QTest::newRow("mode custom") << "optFormat" << "1" << true << "1";
    QTest::newRow("mode past the range") << "optFormat" << "2" << false << "0";
    QTest::newRow("sub-folders as a number") << "chkSubFolders" << "1" << true << "True";
    QTest::newRow("sub-folders not a truth value") << "chkSubFolders" << "maybe" << false << "False";
    // -1 is kept as no selection, while a text that is no number is replaced by 0, the first
    // entry.
    QTest::newRow("list index -1") << "cmbCVAspect" << "-1" << true << "-1";
    QTest::newRow("list index not a number") << "cmbCVAspect" << "x" << false << "0";
    QTest::newRow("text as it is") << "txtFrameRate" << " 29.97 " << true << " 29.97 ";
    QTest::newRow("missing: the default") << "txtOutPath" << QString() << true << defaultOutputFolder();
}

void tst_Settings::typedValues()
{
    QFETCH(QString, name);
    // Hides the helper function of the same name for the rest of this test.
    QFETCH(QString, stored);
    QFETCH(bool, fits);
    QFETCH(QString, text);
    if (!stored.isNull())
        store(name, stored);
    CRegister reg;
    AppSettings settings;
    settings.load(reg);
    // Finds the loaded member by its stored name. A row for a further setting needs an entry here,
    // or the contains check below fails.
    const QHash<QString, QPair<bool, QString>> loaded{
        {"cmbJobs", {settings.jobs.fits(), settings.jobs.text()}},
        {"cmbSegments", {settings.segments.fits(), settings.segments.text()}},
        {"optFormat", {settings.formatMode.fits(), settings.formatMode.text()}},
        {"chkSubFolders", {settings.subFolders.fits(), settings.subFolders.text()}},
        {"cmbCVAspect", {settings.videoAspect.fits(), settings.videoAspect.text()}},
        {"txtFrameRate", {settings.frameRate.fits(), settings.frameRate.text()}},
        {"txtOutPath", {settings.outPath.fits(), settings.outPath.text()}}};
    QVERIFY(loaded.contains(name));
    QCOMPARE(loaded.value(name).first, fits);
    QCOMPARE(loaded.value(name).second, text);
    // One member per saved value, each under its stored name.
    QStringList names;
    for (const Settings::Value &v : settings.table())
        names << v.name;
    // A setting added to or removed from AppSettings changes this count, which has to be adjusted
    // with it.
    QCOMPARE(names.size(), 22);
    QVERIFY(names.contains(name));
}

// What the window saves is what the store held before: same keys, same texts.
void tst_Settings::savedTextsKeepTheirForm()
{
    // The texts are already in the form the program writes. A variant such as "auto" would come
    // back as "Auto" and fail the comparison.
    const QStringList texts{"optOtherFolder=False", "optSameFolder=True", "txtOutPath=/base/\u00e9t\u00e9",
                            "optFormat=1", "cmbCategory=3", "cmbOutVCodec=-1", "cmbOutFormat=0",
                            "cmbCustContainer=7", "cmbCACodec=0", "cmbCASmapleRate=8", "cmbCVCodec=2",
                            "cmbCVSize=3", "cmbCVAspect=2", "txtCABirate=128", "txtChannels=1",
                            "txtCVBitrate=900", "txtFrameRate=30", "chkSubFolders=True", "cmbJobs=3"};
    for (const QString &t : texts)
        store(t.section(QLatin1Char('='), 0, 0), t.section(QLatin1Char('='), 1));
    CRegister reg;
    AppSettings settings;
    settings.load(reg);
    // Emptied between load and save, so the texts read back below were written by save and are not
    // left over from the setup.
    QVERIFY(Settings::Delete(reg));
    settings.save(reg);
    for (const QString &t : texts)
        QCOMPARE(t.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + stored(t.section(QLatin1Char('='), 0, 0)), t);
}

void tst_Settings::presetIndexNamingNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onePast"); // else -1
    for (const char *name : {"cmbCategory", "cmbOutVCodec", "cmbOutFormat"}) {
        QTest::addRow("%s -1", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s one past its list", name) << QString::fromLatin1(name) << true;
    }
}

void tst_Settings::presetIndexNamingNothing()
{
    // A preset list stored as -1, or one past its end, loads as if it were
    // missing: that list takes its first-start choice, the others keep theirs.
    QFETCH(QString, name);
    QFETCH(bool, onePast);
    // A full set of valid preset choices. The test leaves out or replaces one of them and compares
    // the results.
    const QStringList saved{"optFormat=0", "cmbCategory=1", "cmbOutVCodec=1", "cmbOutFormat=0"};
    // Empties the store, then saves the set with one exception: the value named by left is
    // omitted, or stored as value if that is not empty. An empty left matches no name, so the
    // whole set is stored.
    auto storeAllBut = [&saved](const QString &left, const QString &value) {
        CRegister reg;
        Settings::Delete(reg);
        for (const QString &v : saved) {
            const QString n = v.section(QLatin1Char('='), 0, 0);
            if (n != left)
                store(n, v.section(QLatin1Char('='), 1));
            else if (!value.isEmpty())
                store(n, value);
        }
    };
    RecordingSink sink;
    storeAllBut(name, QString());
    // The reference: the same choices with this one missing. The bad index must later give the
    // same lists.
    Window expected;
    LoadSettings(&expected.root);
    storeAllBut(QString(), QString());
    Window counted;
    // The length of a list depends on the choices before it, so it is counted in a window loaded
    // with the complete set.
    LoadSettings(&counted.root);
    const int count = counted.combo(qPrintable(name))->count();
    QVERIFY(count > 1); // a first-start index 1 that exists, so a skipped step would show

    // Positions start at 0, so a list of 4 entries ends at 3 and the count itself, 4, is the first
    // position past it.
    storeAllBut(name, QString::number(onePast ? count : -1));
    Window w;
    LoadSettings(&w.root);
    QCOMPARE(sameLists(w.panel->formatState(), expected.panel->formatState()), QString());
    QCOMPARE(w.panel->formatSummary(), expected.panel->formatSummary());
    QVERIFY(!w.panel->GetParamaters().extension.isEmpty());
    QVERIFY(!w.panel->GetParamaters().text.isEmpty());
    QVERIFY(sink.messages.isEmpty());
}

// Neither loading nor saving may fail loudly when the store cannot be used: the defaults are shown
// and no message appears.
void tst_Settings::unreadableStore()
{
    // A folder where the store file should be: nothing can be read or kept.
    QVERIFY(QDir(m_store->path()).mkdir(QStringLiteral("Kestrovid.ini")));
    RecordingSink sink;
    {
        Window w;
        LoadSettings(&w.root);
        QCOMPARE(w.combo("cmbCategory")->currentIndex(), 1);
        QCOMPARE(w.edit("txtCVBitrate")->text(), QStringLiteral("320"));
        w.edit("txtCVBitrate")->setText(QStringLiteral("777"));
        SaveSettings(&w.root);
    }
    Window again;
    LoadSettings(&again.root);
    // The first window showed 777 when it was saved. Seeing 320 here proves that nothing was kept.
    QCOMPARE(again.edit("txtCVBitrate")->text(), QStringLiteral("320"));
    QVERIFY(again.other->isChecked());
    QVERIFY(sink.messages.isEmpty());
}

// Supplies main with the application object the widgets need. The generated file below it is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
