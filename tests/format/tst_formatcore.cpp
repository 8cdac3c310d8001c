// The widget-free format logic: catalog scanners and loaders, the preset
// cascade, the summary and checks, and the parameter builder.

#include "FormatCatalog.h"
#include "FormatState.h"
#include "Parameters.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingSink;

namespace {

// Joins the lines with CRLF and ends the last one too, so {"a", "b"} becomes "a\r\nb\r\n". The
// scanners break lines at CRLF, so catalog text in these tests has to be built this way unless a
// row is about other line ends.
QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A preset record in the catalog's line layout.
QStringList presetLines(const QString &label, const QString &params, const QString &ext, const QString &cat)
{
    return {QStringLiteral("<preset>"),
            QStringLiteral("<label>%1</label>").arg(label),
            QStringLiteral("<params>%1</params>").arg(params),
            QStringLiteral("<extension>%1</extension>").arg(ext),
            QStringLiteral("<category>%1</category>").arg(cat),
            QStringLiteral("</preset>")};
}

// The exact header line the preset scanner steps over. A header that differs, even by an added
// encoding attribute or a byte order mark, is taken for the start of a record, as two tests below
// show.
const QString Header = QStringLiteral("<?xml version=\"1.0\"?>");

// Flattens the records to one comparable string, with | between fields and ; between records. No
// records give an empty string while one blank record gives "|||", so the two outcomes stay
// distinct in the expected columns.
QString describe(const QVector<Preset> &presets)
{
    QStringList out;
    for (const Preset &p : presets)
        out << QStringList{p.label, p.params, p.extension, p.category}.join(QLatin1Char('|'));
    return out.join(QLatin1Char(';'));
}

// Same layout for codecs, in the order name, description, type, whatever order the fields had in
// the file.
QString describe(const QVector<Codec> &codecs)
{
    QStringList out;
    for (const Codec &c : codecs)
        out << QStringList{c.name, c.description, c.type}.join(QLatin1Char('|'));
    return out.join(QLatin1Char(';'));
}

// Writes the bytes without the Text flag, so CRLF and byte order marks reach the disk as given. A
// failed open or a short write returns false, which callers turn into a test failure; the QFile
// destructor closes the file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Builds a list whose single entry is selected. Empty text leaves the list as constructed, which
// the data tables use to mean that nothing is chosen.
ChoiceList chosen(const QString &text)
{
    ChoiceList list;
    if (!text.isEmpty()) {
        list.entries << text;
        list.index = 0;
    }
    return list;
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs each X_data slot with X, calling X
// once per row. A data slot whose name doesn't match its test would leave that test without its
// columns.
class tst_FormatCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanPresets_data();
    void scanPresets();
    void scanCodecs_data();
    void scanCodecs();
    void tooManyLines();

    void loadPresetsFailures_data();
    void loadPresetsFailures();
    void loadPresetsFillsCategories();
    void byteOrderMarkIsNotIgnored();
    void loadCodecsFillsLists();
    void loadCodecsFailures_data();
    void loadCodecsFailures();

    void cascade();
    void summary();
    void checks_data();
    void checks();

    void customParameters_data();
    void customParameters();
    void sampleRates();
    void pastedValueStaysOneArgument();
    void presetParameters();
    void getCodecName();
    void outputExtension();
};

// Each row gives the file text, the expected result flag, the records in describe() form and a
// part of the error text. Failing rows list records too, because those completed before the error
// stay in the output.
void tst_FormatCore::scanPresets_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("error");

    const QStringList root{Header, QStringLiteral("<presets>")};
    const QStringList end{QStringLiteral("</presets>")};

    QTest::newRow("two presets")
        << crlf(root + presetLines("H.264", "-c:v libx264", "mp4", "Mobile")
                + presetLines("MPEG-4", "-vcodec mpeg4 -b 600k", "avi", "Old") + end)
        << true << "H.264|-c:v libx264|mp4|Mobile;MPEG-4|-vcodec mpeg4 -b 600k|avi|Old" << "";
    QTest::newRow("field order is free")
        << crlf(root
                + QStringList{"<preset>", "<extension>mp4</extension>", "<category>C</category>",
                              "<params>p</params>", "<label>L</label>", "</preset>"}
                + end)
        << true << "L|p|mp4|C" << "";
    // Spaces inside a tag and the &amp; entity are kept as they stand. The closing tag matches in
    // any letter case, text after it is dropped, and with a doubled closing tag the value ends at
    // the first one.
    QTest::newRow("values taken unchanged")
        << crlf(root
                + QStringList{"<preset>", "<label> A &amp; B </label>", "  <params>-q 1 </PARAMS> tail",
                              "<extension>mp4</extension></extension>", "<category>C</category>", "</preset>"}
                + end)
        << true << " A &amp; B |-q 1 |mp4|C" << "";
    // <Label> isn't recognised as a field, so the label stays empty. The record still counts,
    // since its other three fields are filled.
    QTest::newRow("field names are lower case")
        << crlf(root
                + QStringList{"<preset>", "<Label>X</Label>", "<params>p</params>", "<extension>e</extension>",
                              "<category>C</category>", "</preset>"}
                + end)
        << true << "|p|e|C" << "";
    // The indented root line opens a record; the first preset's fields are
    // read one line late, its category never, so the next record takes
    // its slot.
    QTest::newRow("indented root shifts records")
        << crlf(QStringList{Header, " <presets>"} + presetLines("A", "p", "e", "C") + presetLines("B", "q", "f", "D")
                + QStringList{" </presets>"})
        << true << "B|q|f|D" << "";
    // A has no extension line, so its </preset> stands where a full record has its fourth field.
    // The scanner loses step: A is kept with an empty extension, B vanishes entirely, and E is
    // read correctly again.
    QTest::newRow("three fields swallow the next record")
        << crlf(root + QStringList{"<preset>", "<label>A</label>", "<params>p</params>", "<category>C</category>", "</preset>"}
                + presetLines("B", "q", "f", "D") + presetLines("E", "r", "g", "G") + end)
        << true << "A|p||C;E|r|g|G" << "";
    // A line holding only spaces is not treated as blank. It starts a record, so B's lines come
    // one position late and its category is missed. Truly empty lines do no such harm, as
    // tooManyLines() shows.
    QTest::newRow("a line of spaces opens a record")
        << crlf(root + presetLines("A", "p", "e", "C") + QStringList{"   "} + presetLines("B", "q", "f", "D") + end)
        << true << "A|p|e|C;B|q|f|" << "";
    // The encoding attribute makes this line differ from Header, so it starts a record itself.
    // <presets> and <preset> then use up two field positions, which leaves room for A's label and
    // params but not for its extension and category.
    QTest::newRow("another header is a record opener")
        << crlf(QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<presets>"} + presetLines("A", "p", "e", "C") + end)
        << true << "A|p||" << "";
    // A catalog without presets still yields one record with four empty fields, so a record count
    // of 1 doesn't prove that the file held a preset.
    QTest::newRow("header and root only: one empty record") << crlf(root + end) << true << "|||" << "";
    // Without any CRLF the whole text is a single line. No field can be picked out of it, and the
    // result is the same blank record as above, without an error.
    QTest::newRow("LF line ends: one line, one empty record")
        << (root + presetLines("A", "p", "e", "C") + end).join(QLatin1Char('\n')) << true << "|||" << "";
    // Text that is blank after trimming is the case where the scan succeeds with no records at all
    // and sets the empty flag.
    QTest::newRow("spaces only: nothing") << QStringLiteral("   ") << true << "" << "";

    // An opening tag without its > stops the scan with an error. The record A before it is kept
    // and the broken one isn't added.
    QTest::newRow("field line without >")
        << crlf(root + presetLines("A", "p", "e", "C")
                + QStringList{"<preset>", "<label B", "<params>q</params>", "<extension>f</extension>",
                              "<category>D</category>", "</preset>"}
                + end)
        << false << "A|p|e|C" << "no \">\"";
    QTest::newRow("field line without closing tag")
        << crlf(root + presetLines("A", "p", "e", "C")
                + QStringList{"<preset>", "<label>B", "<params>q</params>", "<extension>f</extension>",
                              "<category>D</category>", "</preset>"}
                + end)
        << false << "A|p|e|C" << "no closing tag </label>";
    // Joined without a final CRLF, the text ends after B's second field. The half-read B is left
    // out of the result and reported as cut off.
    QTest::newRow("record cut off by the end")
        << (root + presetLines("A", "p", "e", "C") + QStringList{"<preset>", "<label>B</label>", "<params>q</params>"})
               .join(QStringLiteral("\r\n"))
        << false << "A|p|e|C" << "cut off";
}

// Compares the records before the error text and for failing rows as well, so a change that
// dropped completed records on failure would show up here.
void tst_FormatCore::scanPresets()
{
    QFETCH(QString, content);
    QFETCH(bool, ok);
    QFETCH(QString, records);
    QFETCH(QString, error);
    QVector<Preset> presets;
    const catalog::ScanResult r = catalog::scanPresets(content, &presets);
    QCOMPARE(r.ok, ok);
    QCOMPARE(describe(presets), records);
    // Every string contains the empty string, so rows with an empty error column accept any error
    // text; the ok flag is what decides for them.
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    QCOMPARE(r.empty, content.trimmed().isEmpty());
}

void tst_FormatCore::scanCodecs_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("records");

    // Unlike the preset scanner, this one accepts spaces around the header, root and record lines.
    // The second record also shows that field order is free: its type comes first, yet the name
    // and description land in their own places.
    QTest::newRow("indented lines accepted")
        << crlf({"  <?xml version=\"1.0\"?>  ", "  <codecs>", "  <codec>", "    <name>mpeg4</name>",
                 "    <description>MPEG-4 part 2</description>", "    <type>video codec</type>", "  </codec>",
                 "  <codec>", "    <type>audio codec</type>", "    <name>aac</name>", "    <description>AAC</description>",
                 "  </codec>", "  </codecs>"})
        << "mpeg4|MPEG-4 part 2|video codec;aac|AAC|audio codec";
    // The record x has an empty description and doesn't keep its slot, so y replaces it and one
    // codec remains. A preset with an empty extension is kept, as the row about three fields
    // shows.
    QTest::newRow("empty description is taken by the next record")
        << crlf({Header, "<codecs>", "<codec>", "<name>x</name>", "<description></description>", "<type>video codec</type>",
                 "</codec>", "<codec>", "<name>y</name>", "<description>Y</description>", "<type>general</type>",
                 "</codec>", "</codecs>"})
        << "y|Y|general";
}

void tst_FormatCore::scanCodecs()
{
    QFETCH(QString, content);
    QFETCH(QString, records);
    QVector<Codec> codecs;
    const catalog::ScanResult r = catalog::scanCodecs(content, &codecs);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(describe(codecs), records);
}

void tst_FormatCore::tooManyLines()
{
    // 32767 lines still load; one more does not, and what was read is not counted.
    const QStringList record = QStringList{Header, "<presets>"} + presetLines("A", "p", "e", "C");
    // The record takes 8 lines, and the loop pads with empty strings to 32767. Joining n strings
    // gives n lines, as no CRLF is added at the end; crlf() would add one line and break the limit
    // being tested.
    QStringList lines = record;
    while (lines.size() < 32767)
        lines << QString();
    QVector<Preset> presets;
    catalog::ScanResult r = catalog::scanPresets(lines.join(QStringLiteral("\r\n")), &presets);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The thousands of empty lines after the record neither open further records nor disturb the
    // one already read.
    QCOMPARE(presets.size(), 1);

    lines << QString();
    // The same vector is passed again while it still holds one preset. Finding it empty afterwards
    // shows that a refused file also clears the earlier content, whereas a broken field keeps the
    // records read before it.
    r = catalog::scanPresets(lines.join(QStringLiteral("\r\n")), &presets);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("32767")), qPrintable(r.error));
    QCOMPARE(presets.size(), 0);
}

void tst_FormatCore::loadPresetsFailures_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file at all
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("presetCount");

    QTest::newRow("missing file") << QByteArray("<missing>") << "File not found: " << 0;
    // A file of zero bytes is an error, while a file containing only spaces loads silently;
    // loadPresetsFillsCategories() covers that other case.
    QTest::newRow("empty file") << QByteArray() << "Input past end of file" << 0;
    // The second record lacks </label>, so loading fails with one preset, A, already in the
    // catalog.
    QTest::newRow("broken second record")
        << crlf(QStringList{Header, "<presets>"} + presetLines("A", "p", "e", "C")
                + QStringList{"<preset>", "<label>B", "x", "y", "z", "</preset>"})
               .toLatin1()
        << "no closing tag" << 1;
}

void tst_FormatCore::loadPresetsFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QFETCH(int, presetCount);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.xml"));
    // The marker text <missing> leaves the file uncreated, so that the loader gets a path to
    // nothing inside an existing directory.
    if (bytes != "<missing>")
        QVERIFY(writeFile(path, bytes));

    // The sink isn't handed to LoadPresets, yet it collects what the loader reports. It has to
    // exist before the call, or the message would not be recorded.
    RecordingSink sink;
    FormatCatalog cat;
    FormatState state = FormatState::initial();
    // A marker entry to prove that a failed load leaves the category list alone. It is appended
    // without selecting it, so the index is expected to remain -1.
    state.cmbCategory.entries << QStringLiteral("Kept");
    QVERIFY(!LoadPresets(cat, state, path));
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(sink.messages.at(0).first, MessageKind::Plain);
    const QString text = sink.messages.at(0).second;
    QVERIFY2(text.startsWith(QStringLiteral("Error Occured while Loading Presets.\r\n")), qPrintable(text));
    QVERIFY2(text.contains(description), qPrintable(text));
    // The catalog and the form can differ after a failure: in the row with the broken second
    // record the catalog holds one preset although the category list was not refilled.
    QCOMPARE(cat.PresetCount(), presetCount);
    QCOMPARE(state.cmbCategory.entries, QStringList{QStringLiteral("Kept")});
    QCOMPARE(state.cmbCategory.index, -1);
}

void tst_FormatCore::loadPresetsFillsCategories()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.xml"));
    QVERIFY(writeFile(path, crlf(QStringList{Header, "<presets>"} + presetLines("H.264", "a", "mp4", "Mobile")
                                 + presetLines("H.264", "b", "3gp", "Mobile") + presetLines("MPEG-4", "c", "mp4", "Mobile")
                                 + presetLines("MP3", "d", "mp3", "Audio") + presetLines("Other", "e", "avi", "mobile")
                                 + QStringList{"</presets>"})
                                .toLatin1()));
    RecordingSink sink;
    FormatCatalog cat;
    FormatState state = FormatState::initial();
    QVERIFY(LoadPresets(cat, state, path));
    QVERIFY(sink.messages.isEmpty());
    QCOMPARE(cat.PresetCount(), 5);
    // Categories appear once each, in the order of their first preset, and letter case separates
    // them: five presets give three entries.
    QCOMPARE(state.cmbCategory.entries, (QStringList{"Mobile", "Audio", "mobile"}));
    QCOMPARE(state.cmbCategory.index, 0);
    // Loading also selects the first category and runs the cascade. Mobile offers H.264 and
    // MPEG-4, and the formats shown are those of H.264 alone, mp4 and 3gp.
    QCOMPARE(state.cmbOutVCodec.entries, (QStringList{"H.264", "MPEG-4"}));
    QCOMPARE(state.cmbOutFormat.entries, (QStringList{"mp4", "3gp"}));
    QCOMPARE(state.cmbOutFormat.index, 0);

    // A file of spaces loads nothing and says nothing.
    QVERIFY(writeFile(path, "    "));
    FormatCatalog none;
    FormatState untouched = FormatState::initial();
    QVERIFY(LoadPresets(none, untouched, path));
    QVERIFY(sink.messages.isEmpty());
    QCOMPARE(none.PresetCount(), 0);
    QVERIFY(untouched.cmbCategory.entries.isEmpty());
}

void tst_FormatCore::byteOrderMarkIsNotIgnored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.xml"));
    const QByteArray body = crlf(QStringList{Header, "<presets>"} + presetLines("A", "p", "e", "C") + QStringList{"</presets>"}).toLatin1();
    // Puts the three bytes of a UTF-8 byte order mark before an otherwise valid file. The load
    // still succeeds, so damaged records, not a message, are the sign of such a file.
    QVERIFY(writeFile(path, QByteArray("\xEF\xBB\xBF") + body));
    RecordingSink sink;
    FormatCatalog cat;
    FormatState state = FormatState::initial();
    QVERIFY(LoadPresets(cat, state, path));
    // The marked header opens a record, so every field is read one line late.
    QCOMPARE(describe(cat.Presets), QStringLiteral("A|p||"));
}

void tst_FormatCore::loadCodecsFillsLists()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codecs.xml"));
    auto codec = [](const QString &n, const QString &d, const QString &t) {
        return QStringList{"  <codec>", "    <name>" + n + "</name>", "    <description>" + d + "</description>",
                           "    <type>" + t + "</type>", "  </codec>"};
    };
    // Five codecs that cover each way of sorting: video, audio, the shared type "general", a type
    // in the wrong letter case, and a second codec with the description H.264.
    QVERIFY(writeFile(path, crlf(QStringList{Header, "<codecs>"} + codec("libx264", "H.264", "video codec")
                                 + codec("aac", "AAC", "audio codec") + codec("copy", "Copy", "general")
                                 + codec("odd", "Odd", "General") + codec("mpeg4", "H.264", "video codec")
                                 + QStringList{"</codecs>"})
                                .toLatin1()));
    RecordingSink sink;
    FormatCatalog cat;
    FormatState state = FormatState::initial();
    // An old entry that must be gone after loading, since a successful load replaces the list
    // instead of adding to it.
    state.cmbCVCodec.entries << QStringLiteral("stale");
    QVERIFY(LoadCodecs(cat, state, path));
    QVERIFY(sink.messages.isEmpty());
    QCOMPARE(cat.CodecCount(), 5);
    // "General" with a capital is in neither list; duplicates stay.
    QCOMPARE(state.cmbCVCodec.entries, (QStringList{"H.264", "Copy", "H.264"}));
    QCOMPARE(state.cmbCACodec.entries, (QStringList{"AAC", "Copy"}));
    QCOMPARE(state.cmbCVCodec.index, 0);
    QCOMPARE(state.cmbCACodec.index, 0);
}

void tst_FormatCore::loadCodecsFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");

    QTest::newRow("missing file") << QByteArray("<missing>") << "File not found: ";
    // The file scans without error and holds a valid audio codec, but loading still fails because
    // the video list would have no entry.
    QTest::newRow("no video codec")
        << crlf({Header, "<codecs>", "<codec>", "<name>aac</name>", "<description>AAC</description>",
                 "<type>audio codec</type>", "</codec>", "</codecs>"})
               .toLatin1()
        << "no video codec";
    QTest::newRow("cut off")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<codecs>\r\n<codec>\r\n<name>aac</name>") << "cut off";
}

void tst_FormatCore::loadCodecsFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codecs.xml"));
    if (bytes != "<missing>")
        QVERIFY(writeFile(path, bytes));
    RecordingSink sink;
    FormatCatalog cat;
    FormatState state = FormatState::initial();
    QVERIFY(!LoadCodecs(cat, state, path));
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(sink.messages.at(0).first, MessageKind::Plain);
    const QString text = sink.messages.at(0).second;
    QVERIFY2(text.startsWith(QStringLiteral("Error Occured while Loading Codecs.\r\n")), qPrintable(text));
    QVERIFY2(text.contains(description), qPrintable(text));
}

void tst_FormatCore::cascade()
{
    // Mobile and mobile differ only in case, and mp4 occurs under two codecs, so a filter that
    // ignored case or looked at the category alone would give wrong lists.
    const QVector<Preset> presets{{"H.264", "a", "mp4", "Mobile"},
                                  {"H.264", "b", "3gp", "Mobile"},
                                  {"MPEG-4", "c", "mp4", "Mobile"},
                                  {"MPEG-4", "d", "mkv", "Mobile"},
                                  {"Other", "e", "avi", "mobile"}};
    FormatState s = FormatState::initial();
    s.cmbCategory.entries = QStringList{"Mobile", "mobile"};

    QVERIFY(selectCategory(s, presets, 0));
    QCOMPARE(s.cmbOutVCodec.entries, (QStringList{"H.264", "MPEG-4"}));
    QCOMPARE(s.cmbOutVCodec.index, 0);
    QCOMPARE(s.cmbOutFormat.entries, (QStringList{"mp4", "3gp"}));
    QCOMPARE(s.cmbOutFormat.index, 0);

    // Choosing a codec refills only the level below it: MPEG-4 within Mobile has mp4 and mkv, and
    // the selection returns to the first.
    QVERIFY(selectOutVCodec(s, presets, 1));
    QCOMPARE(s.cmbOutFormat.entries, (QStringList{"mp4", "mkv"}));
    QCOMPARE(s.cmbOutFormat.index, 0);

    // Choosing the selected category again refills and goes back to entry 0.
    s.cmbOutFormat.select(1);
    QVERIFY(selectCategory(s, presets, 0));
    QCOMPARE(s.cmbOutVCodec.index, 0);
    QCOMPARE(s.cmbOutFormat.entries, (QStringList{"mp4", "3gp"}));
    QCOMPARE(s.cmbOutFormat.index, 0);

    // Letter case makes another category.
    QVERIFY(selectCategory(s, presets, 1));
    QCOMPARE(s.cmbOutVCodec.entries, QStringList{"Other"});
    QCOMPARE(s.cmbOutFormat.entries, QStringList{"avi"});

    // An index outside the list changes nothing.
    QVERIFY(!selectCategory(s, presets, 2));
    QCOMPARE(s.cmbCategory.index, 1);
    QCOMPARE(s.cmbOutVCodec.entries, QStringList{"Other"});
}

// Both groups of choices are filled at once, so the test shows that optFormat alone decides which
// group the summary names. The initial state uses the preset group, and 1 switches to the custom
// one.
void tst_FormatCore::summary()
{
    FormatState s = FormatState::initial();
    s.cmbCategory = chosen("C");
    s.cmbOutVCodec = chosen("L");
    s.cmbOutFormat = chosen("E");
    s.cmbCustContainer.select(2);
    s.cmbCVCodec = chosen("V");
    s.cmbCACodec = chosen("A");
    QCOMPARE(formatSummary(s), QStringLiteral("Category:C, Codec:\"L\", Container:\"E\""));
    s.optFormat = 1;
    QCOMPARE(formatSummary(s), QStringLiteral("Container:AVI, Video Codec:\"V\", Audio Codec:\"A\""));
}

void tst_FormatCore::checks_data()
{
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("message");

    // The checks run in a fixed order and stop at the first empty field. Each following row fills
    // one more field, which moves the message on to the next.
    QTest::newRow("all filled") << "2" << "25" << "64" << "320" << "";
    QTest::newRow("channels first") << "" << "" << "" << "" << "Channels Field in the custom Format can not be empty.";
    QTest::newRow("then frame rate") << "2" << "" << "" << "" << "Frame Rate Field in the custom Format can not be empty.";
    QTest::newRow("then audio") << "2" << "25" << "" << "" << "Audio Bitrate Field in the custom Format can not be empty.";
    QTest::newRow("then video") << "2" << "25" << "64" << "" << "Video Bitrate Field in the custom Format can not be empty.";
}

void tst_FormatCore::checks()
{
    QFETCH(QString, channels);
    QFETCH(QString, frameRate);
    QFETCH(QString, audio);
    QFETCH(QString, video);
    QFETCH(QString, message);
    FormatState s = FormatState::initial();
    s.txtChannels = channels;
    s.txtFrameRate = frameRate;
    s.txtCABirate = audio;
    s.txtCVBitrate = video;
    QCOMPARE(checkCustomFields(s), message);
}

// Each row feeds one set of form choices to the builder. Rows with a failure text expect empty
// parameters; the channels "2" and frame rate "25" are the same throughout and are set in the test
// itself.
void tst_FormatCore::customParameters_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("audioKbps");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("videoKbps");
    QTest::addColumn<QString>("size");   // empty: nothing selected
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure"); // part of the failure's description

    const QString in = QStringLiteral("[As Input]");
    // The rate is turned from KHz into Hz, 22.05 to 22050, and bit rates are multiplied by 1000,
    // 64 to 64000. [As Input] for size and aspect leaves out -s and -aspect.
    QTest::newRow("first-start choices")
        << "22.05 KHz" << "64" << "Audio A" << "Video V" << "320" << in << in
        << "-ar 22050 -ab 64000 -acodec A -ac 2 -vcodec V -b 320000 -r 25" << "";
    // Only the part before the parenthesis is passed on, so "qsxga(2560x2048) " becomes qsxga and
    // the trailing space does no harm.
    QTest::newRow("size with trailing space, decimal aspect")
        << "22.05 KHz" << "64" << "Audio A" << "Video V" << "320" << "qsxga(2560x2048) " << "1.7777"
        << "-ar 22050 -ab 64000 -acodec A -ac 2 -vcodec V -b 320000 -s qsxga -aspect 1.7777 -r 25" << "";
    QTest::newRow("hd720 and 4:3")
        << "48 KHz" << "128" << "Audio A" << "Video V" << "2000" << "hd720(1280x720) " << "4:3"
        << "-ar 48000 -ab 128000 -acodec A -ac 2 -vcodec V -b 2000000 -s hd720 -aspect 4:3 -r 25" << "";
    // A codec name that is empty, or empty once its spaces are trimmed, drops the whole option. An
    // -acodec without a value would make the next option its argument.
    QTest::newRow("codec without name leaves its option out")
        << "44.1 KHz" << "64" << "Nameless" << "Spaces only" << "320" << in << in
        << "-ar 44100 -ab 64000 -ac 2 -b 320000 -r 25" << "";
    QTest::newRow("unknown description leaves its option out")
        << "8 KHz" << "64" << "Not listed" << "Video V" << "320" << in << in
        << "-ar 8000 -ab 64000 -ac 2 -vcodec V -b 320000 -r 25" << "";
    // A missing sample rate is not a failure: it comes out as -ar 0, unlike a missing size, which
    // stops the builder.
    QTest::newRow("no sample rate chosen")
        << "" << "64" << "Audio A" << "Video V" << "320" << in << in
        << "-ar 0 -ab 64000 -acodec A -ac 2 -vcodec V -b 320000 -r 25" << "";
    // Rounding comes before the multiplication: 64.5 goes to the even 64 and gives 64000, not
    // 64500, while 319.5 goes to 320 and gives 320000. Spaces around the number are accepted.
    QTest::newRow("fractions round half to even")
        << "16 KHz" << " 64.5 " << "Audio A" << "Video V" << "319.5" << in << in
        << "-ar 16000 -ab 64000 -acodec A -ac 2 -vcodec V -b 320000 -r 25" << "";
    // The product must fit a signed 32-bit integer, whose maximum is 2147483647. 2147483 times
    // 1000 is 2147483000 and fits; one more gives 2147484000 and overflows in the next row.
    QTest::newRow("largest video bit rate")
        << "16 KHz" << "64" << "Audio A" << "Video V" << "2147483" << in << in
        << "-ar 16000 -ab 64000 -acodec A -ac 2 -vcodec V -b 2147483000 -r 25" << "";

    QTest::newRow("video bit rate overflows")
        << "22.05 KHz" << "64" << "Audio A" << "Video V" << "2147484" << in << in << "" << "Overflow";
    QTest::newRow("audio bit rate empty")
        << "22.05 KHz" << "" << "Audio A" << "Video V" << "320" << in << in << "" << "Type mismatch";
    QTest::newRow("audio bit rate not a number")
        << "22.05 KHz" << "6x4" << "Audio A" << "Video V" << "320" << in << in << "" << "Type mismatch";
    QTest::newRow("no size chosen")
        << "22.05 KHz" << "64" << "Audio A" << "Video V" << "320" << "" << in << "" << "video size";
    // A size with no name before a parenthesis fails just like no size at all, because there is
    // nothing to hand to -s.
    QTest::newRow("size without short name")
        << "22.05 KHz" << "64" << "Audio A" << "Video V" << "320" << "640x480" << in << "" << "video size";
}

void tst_FormatCore::customParameters()
{
    QFETCH(QString, rate);
    QFETCH(QString, audioKbps);
    QFETCH(QString, audioCodec);
    QFETCH(QString, videoCodec);
    QFETCH(QString, videoKbps);
    QFETCH(QString, size);
    QFETCH(QString, aspect);
    QFETCH(QString, expected);
    QFETCH(QString, failure);

    FormatCatalog cat;
    cat.Codecs = {{"A", "Audio A", "audio codec"},
                  {"V", "Video V", "video codec"},
                  {"", "Nameless", "audio codec"},
                  {"   ", "Spaces only", "video codec"}};
    FormatState s = FormatState::initial();
    s.optFormat = 1;
    s.cmbCustContainer.select(2);
    s.cmbCASmapleRate = chosen(rate);
    s.txtCABirate = audioKbps;
    s.cmbCACodec = chosen(audioCodec);
    s.txtChannels = QStringLiteral("2");
    s.cmbCVCodec = chosen(videoCodec);
    s.txtCVBitrate = videoKbps;
    s.cmbCVSize = chosen(size);
    s.cmbCVAspect = chosen(aspect);
    s.txtFrameRate = QStringLiteral("25");

    RecordingSink sink;
    const ConversionOptions o = GetParamaters(s, cat);
    QCOMPARE(o.text, expected);
    QCOMPARE(o.arguments.join(QLatin1Char(' ')), expected);
    // Checked for failing rows too: the extension is filled in even when building the parameters
    // fails, so callers have to look at the failed flag, not at the extension.
    QCOMPARE(o.extension, QStringLiteral("AVI"));
    QCOMPARE(o.failed, !failure.isEmpty());
    if (failure.isEmpty()) {
        QVERIFY(sink.messages.isEmpty());
    } else {
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.at(0).first, MessageKind::Error);
        const QString text = sink.messages.at(0).second;
        QVERIFY2(text.startsWith(QStringLiteral("Error occured while getting paramters\r\n")), qPrintable(text));
        QVERIFY2(text.contains(failure), qPrintable(text));
        QVERIFY(o.arguments.isEmpty());
    }
}

void tst_FormatCore::sampleRates()
{
    FormatCatalog cat;
    FormatState s = FormatState::initial();
    s.optFormat = 1;
    // A size has to be selected, otherwise the builder fails before returning any arguments. Entry
    // 0 in both lists adds no option.
    s.cmbCVSize.select(0);
    s.cmbCVAspect.select(0);
    const QStringList expected{"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"};
    // Ties the built-in rate list to the expected values, so an added or removed entry fails here
    // before the loop compares by position.
    QCOMPARE(s.cmbCASmapleRate.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        s.cmbCASmapleRate.select(i);
        const ConversionOptions o = GetParamaters(s, cat);
        // value() returns an empty string when the list is too short, so a failed build shows as a
        // mismatch instead of an out-of-range access.
        QCOMPARE(o.arguments.value(0), QStringLiteral("-ar"));
        QCOMPARE(o.arguments.value(1), expected.at(i));
    }
}

void tst_FormatCore::pastedValueStaysOneArgument()
{
    FormatCatalog cat;
    cat.Codecs = {{"mpeg4", "MPEG-4", "video codec"}};
    FormatState s = FormatState::initial();
    s.optFormat = 1;
    s.cmbCASmapleRate.select(4);
    s.cmbCVCodec = chosen("MPEG-4");
    s.cmbCVSize.select(0);
    s.cmbCVAspect.select(0);
    // Text typed into a field stays a single list element even when it contains spaces and option
    // names. Building the arguments by splitting the text form would turn it into separate
    // options.
    s.txtChannels = QStringLiteral("2 -f null /tmp/x");
    s.txtFrameRate = QStringLiteral("25 -y");
    const ConversionOptions o = GetParamaters(s, cat);
    QCOMPARE(o.arguments,
             (QStringList{"-ar", "22050", "-ab", "64000", "-ac", "2 -f null /tmp/x", "-vcodec", "mpeg4", "-b", "196000",
                          "-r", "25 -y"}));
    // The text form joins the same values with plain spaces and no quoting, so it no longer shows
    // where an argument ends. The list, not this string, holds the real boundaries.
    QCOMPARE(o.text, QStringLiteral("-ar 22050 -ab 64000 -ac 2 -f null /tmp/x -vcodec mpeg4 -b 196000 -r 25 -y"));
}

void tst_FormatCore::presetParameters()
{
    FormatCatalog cat;
    // Two presets share category, label and extension, and the first one wins. The third differs
    // only in its extension, so the format choice has to take part in the search.
    cat.Presets = {{"L", "-c:v libx264 -metadata \"title=A b\"", "mp4", "C"},
                   {"L", "-second", "mp4", "C"},
                   {"L", "-other", "mkv", "C"}};
    FormatState s = FormatState::initial();
    s.cmbCategory = chosen("C");
    s.cmbOutVCodec = chosen("L");
    s.cmbOutFormat = chosen("mp4");
    RecordingSink sink;
    ConversionOptions o = GetParamaters(s, cat);
    QCOMPARE(o.text, QStringLiteral("-c:v libx264 -metadata \"title=A b\""));
    // The preset text is split at spaces outside quotes and the quotes are removed, so "title=A b"
    // becomes one argument, while the text form keeps them.
    QCOMPARE(o.arguments, (QStringList{"-c:v", "libx264", "-metadata", "title=A b"}));
    QCOMPARE(o.extension, QStringLiteral("mp4"));

    s.cmbOutFormat = chosen("MP4"); // exact comparison
    o = GetParamaters(s, cat);
    QVERIFY(o.text.isEmpty());
    QVERIFY(o.arguments.isEmpty());
    // Finding no matching preset gives empty parameters without a message or the failed flag, so a
    // caller can recognise this case only by the empty result.
    QVERIFY(!o.failed);
    QVERIFY(GetParamaters(FormatState::initial(), FormatCatalog()).text.isEmpty());
    QVERIFY(sink.messages.isEmpty());
}

// The lookup goes by description, is case sensitive and returns the first match, so the second
// codec called Same can't be reached. Names are trimmed of spaces, and an unknown description
// gives an empty string.
void tst_FormatCore::getCodecName()
{
    const QVector<Codec> codecs{{" x264 ", "Same", "video codec"}, {"aac", "Same", "audio codec"}, {"\tmp3", "Tab", "audio codec"}};
    QCOMPARE(GetCodecName(codecs, QStringLiteral("Same")), QStringLiteral("x264"));
    QCOMPARE(GetCodecName(codecs, QStringLiteral("same")), QString());
    QCOMPARE(GetCodecName(codecs, QStringLiteral("Tab")), QStringLiteral("\tmp3")); // spaces only are trimmed
}

// Both lists have a selection, and optFormat picks which one supplies the extension. The entry is
// returned in its own letter case, as Mp4 shows.
void tst_FormatCore::outputExtension()
{
    FormatState s = FormatState::initial();
    s.cmbOutFormat = chosen("Mp4");
    s.cmbCustContainer.select(9);
    QCOMPARE(OutputExtension(s), QStringLiteral("Mp4"));
    s.optFormat = 1;
    QCOMPARE(OutputExtension(s), QStringLiteral("yuv"));
}

// Generates a main() with a QCoreApplication, so the tests run without a display. The .moc file
// has to be included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(tst_FormatCore)
#include "tst_formatcore.moc"
