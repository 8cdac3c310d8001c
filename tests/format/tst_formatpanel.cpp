// The format panel's widgets: names, captions, places, key filters, the
// checks of "Save && Close", the mode options and the cascade on real combos.

#include "FormatPanel.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingSink;

namespace {

template<typename T>
T *child(QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return w;
}

QStringList entries(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

QString presetsXml(const QList<QStringList> &presets)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<presets>")};
    for (const QStringList &p : presets)
        lines << "<preset>" << "<label>" + p[0] + "</label>" << "<params>" + p[1] + "</params>"
              << "<extension>" + p[2] + "</extension>" << "<category>" + p[3] + "</category>" << "</preset>";
    lines << QStringLiteral("</presets>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString codecsXml(const QList<QStringList> &codecs)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<codecs>")};
    for (const QStringList &c : codecs)
        lines << "  <codec>" << "    <name>" + c[0] + "</name>" << "    <description>" + c[1] + "</description>"
              << "    <type>" + c[2] + "</type>" << "  </codec>";
    lines << QStringLiteral("</codecs>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

class tst_FormatPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controlsCaptionsAndPlaces();
    void fixedLists();
    void keyFilters_data();
    void keyFilters();
    void backspaceAtTheLimit();
    void saveAndCloseChecks_data();
    void saveAndCloseChecks();
    void modeOptions();
    void modeOptionsKeepToThemselves();
    void cascadeOnTheCombos();
    void customParametersFromTheFields();

private:
    FormatPanel *m_panel = nullptr;
    QTemporaryDir m_dir;
};

void tst_FormatPanel::init()
{
    m_panel = new FormatPanel;
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void tst_FormatPanel::cleanup()
{
    delete m_panel;
    m_panel = nullptr;
}

void tst_FormatPanel::controlsCaptionsAndPlaces()
{
    QWidget *p = m_panel;
    QCOMPARE(p->size(), QSize(552, 290));
    struct Place { const char *name; QRect geometry; };
    // Twips / 15, from the panel's top-left corner.
    const Place places[] = {{"frFormat_0", QRect(13, 55, 526, 199)},
                            {"frFormat_1", QRect(13, 55, 526, 199)},
                            {"cmdHide", QRect(151, 257, 108, 24)},
                            {"cmdDefaults", QRect(269, 257, 122, 24)}};
    for (const Place &pl : places) {
        QWidget *w = child<QWidget>(p, pl.name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), pl.geometry);
    }
    auto *opt0 = child<QRadioButton>(p, "optFormat_0");
    auto *opt1 = child<QRadioButton>(p, "optFormat_1");
    QVERIFY(opt0 && opt1);
    QCOMPARE(opt0->text(), QStringLiteral("Presets"));
    QCOMPARE(opt1->text(), QStringLiteral("Custom (Advanced)"));
    QCOMPARE(opt0->pos(), QPoint(21, 34));
    QCOMPARE(opt1->pos(), QPoint(146, 36));
    QVERIFY(opt0->isChecked());

    QCOMPARE(child<QPushButton>(p, "cmdHide")->text(), QStringLiteral("Save && Close"));
    QCOMPARE(child<QPushButton>(p, "cmdDefaults")->text(), QStringLiteral("Restore Defaults"));

    for (const char *name : {"cmbCategory", "cmbOutVCodec", "cmbOutFormat", "cmbCustContainer", "cmbCACodec",
                             "cmbCASmapleRate", "cmbCVCodec", "cmbCVSize", "cmbCVAspect"}) {
        auto *combo = child<QComboBox>(p, name);
        QVERIFY(combo);
        QVERIFY2(!combo->isEditable(), name); // drop-down lists
    }
    const QPair<const char *, const char *> texts[] = {
        {"txtCABirate", "64"}, {"txtChannels", "2"}, {"txtCVBitrate", "196"}, {"txtFrameRate", "25"}};
    for (const auto &t : texts) {
        auto *edit = child<QLineEdit>(p, t.first);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString::fromLatin1(t.second));
    }

    QStringList captions;
    for (const QLabel *l : p->findChildren<QLabel *>())
        captions << l->text();
    for (const char *caption :
         {"Output Category:", "Output Video Codec:", "Output File Format (Container):", "Output Format(Container):",
          "Output Audio Codec:", "Sampling Rate:", "Bitrate:", "kbps", "Channels:", "Video Size:", "Aspect Ratio:",
          "Frame rate:", "fps"})
        QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
    QStringList groups;
    for (const QObject *o : p->findChildren<QWidget *>())
        if (o->property("title").isValid())
            groups << o->property("title").toString();
    QVERIFY(groups.contains(QStringLiteral("Output Audio Options")));
    QVERIFY(groups.contains(QStringLiteral("Output Video Options")));

    // Every preset control lies on frFormat_0, every custom one on frFormat_1.
    QWidget *fr0 = child<QWidget>(p, "frFormat_0");
    QWidget *fr1 = child<QWidget>(p, "frFormat_1");
    for (const char *name : {"cmbCategory", "cmbOutVCodec", "cmbOutFormat"})
        QVERIFY2(fr0->isAncestorOf(child<QWidget>(p, name)), name);
    for (const char *name : {"cmbCustContainer", "cmbCACodec", "cmbCASmapleRate", "txtCABirate", "txtChannels",
                             "cmbCVCodec", "txtCVBitrate", "cmbCVSize", "cmbCVAspect", "txtFrameRate"})
        QVERIFY2(fr1->isAncestorOf(child<QWidget>(p, name)), name);
}

void tst_FormatPanel::fixedLists()
{
    QCOMPARE(entries(child<QComboBox>(m_panel, "cmbCustContainer")),
             (QStringList{"WMV", "ASF", "AVI", "MOV", "FLV", "MPG", "MPEG", "MP4", "RM", "yuv"}));
    QCOMPARE(entries(child<QComboBox>(m_panel, "cmbCASmapleRate")),
             (QStringList{"8 KHz", "11.025 KHz", "12 KHz", "16 KHz", "22.05 KHz", "24 KHz", "32 KHz", "44.1 KHz",
                          "48 KHz"}));
    QCOMPARE(entries(child<QComboBox>(m_panel, "cmbCVAspect")),
             (QStringList{"[As Input]", "4:3", "16:9", "1.3333", "1.7777"}));
    const QStringList sizes = entries(child<QComboBox>(m_panel, "cmbCVSize"));
    QCOMPARE(sizes.size(), 29);
    QCOMPARE(sizes.first(), QStringLiteral("[As Input]"));
    QCOMPARE(sizes.last(), QStringLiteral("hd1080(1920x1080)"));
    QStringList withSpace;
    for (const QString &s : sizes)
        if (s.endsWith(QLatin1Char(' ')))
            withSpace << s;
    QCOMPARE(withSpace, (QStringList{"qsxga(2560x2048) ", "wxga(1366x768) ", "wqsxga(3200x2048) ", "hd720(1280x720) "}));
}

void tst_FormatPanel::keyFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");

    QTest::newRow("audio bit rate: four digits") << "txtCABirate" << "" << "12345" << "1234";
    QTest::newRow("audio bit rate: digits only") << "txtCABirate" << "" << "a1-2 .3" << "123";
    QTest::newRow("video bit rate: fifth digit refused") << "txtCVBitrate" << "320" << "45" << "3204";
    QTest::newRow("channels: zero refused") << "txtChannels" << "" << "0" << "";
    QTest::newRow("channels: one digit") << "txtChannels" << "" << "23" << "2";
    QTest::newRow("frame rate: 29.97") << "txtFrameRate" << "" << "29.97" << "29.97";
    QTest::newRow("frame rate: 23.976") << "txtFrameRate" << "" << "23.976" << "23.976";
    QTest::newRow("frame rate: no zero after the point") << "txtFrameRate" << "" << "25.0" << "25.";
    QTest::newRow("frame rate: one point") << "txtFrameRate" << "" << "1..5" << "1.5";
    QTest::newRow("frame rate: nine characters") << "txtFrameRate" << "" << "1234567890" << "123456789";
    QTest::newRow("frame rate: letters refused") << "txtFrameRate" << "" << "2x5" << "25";
}

void tst_FormatPanel::keyFilters()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    auto *edit = m_panel->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText(start);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), result);
}

void tst_FormatPanel::backspaceAtTheLimit()
{
    auto *edit = child<QLineEdit>(m_panel, "txtCABirate");
    edit->setText(QStringLiteral("1234"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QTest::keyClicks(edit, QStringLiteral("9"));
    QCOMPARE(edit->text(), QStringLiteral("1239"));
    // Pasted text is not filtered.
    edit->clear();
    edit->insert(QStringLiteral("abc"));
    QCOMPARE(edit->text(), QStringLiteral("abc"));
}

void tst_FormatPanel::saveAndCloseChecks_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("message");

    QTest::newRow("all filled") << false << QStringList() << "";
    QTest::newRow("all filled, custom") << true << QStringList() << "";
    QTest::newRow("channels and frame rate empty")
        << false << QStringList{"txtChannels", "txtFrameRate"} << "Channels Field in the custom Format can not be empty.";
    QTest::newRow("frame rate before bit rates")
        << true << QStringList{"txtFrameRate", "txtCABirate", "txtCVBitrate"}
        << "Frame Rate Field in the custom Format can not be empty.";
    QTest::newRow("audio before video")
        << false << QStringList{"txtCABirate", "txtCVBitrate"} << "Audio Bitrate Field in the custom Format can not be empty.";
    QTest::newRow("video bit rate") << false << QStringList{"txtCVBitrate"}
                                    << "Video Bitrate Field in the custom Format can not be empty.";
}

void tst_FormatPanel::saveAndCloseChecks()
{
    QFETCH(bool, custom);
    QFETCH(QStringList, emptied);
    QFETCH(QString, message);

    FormatState s = m_panel->formatState();
    s.cmbCategory.entries = QStringList{"C"};
    s.cmbCategory.index = 0;
    s.cmbOutVCodec.entries = QStringList{"L"};
    s.cmbOutVCodec.index = 0;
    s.cmbOutFormat.entries = QStringList{"E"};
    s.cmbOutFormat.index = 0;
    s.optFormat = custom ? 1 : 0;
    s.cmbCustContainer.index = 2;
    s.cmbCVCodec.entries = QStringList{"V"};
    s.cmbCVCodec.index = 0;
    s.cmbCACodec.entries = QStringList{"A"};
    s.cmbCACodec.index = 0;
    m_panel->setFormatState(s);
    for (const QString &name : emptied)
        m_panel->findChild<QLineEdit *>(name)->clear();

    QStringList events;
    connect(m_panel, &FormatPanel::saveAndCloseAccepted, this, [&] { events << QStringLiteral("slide down"); });
    connect(m_panel, &FormatPanel::formatSummaryChanged, this, [&](const QString &t) { events << t; });
    RecordingSink sink;
    QTest::mouseClick(child<QPushButton>(m_panel, "cmdHide"), Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY(sink.messages.isEmpty());
        const QString summary = custom ? QStringLiteral("Container:AVI, Video Codec:\"V\", Audio Codec:\"A\"")
                                       : QStringLiteral("Category:C, Codec:\"L\", Container:\"E\"");
        QCOMPARE(events, (QStringList{"slide down", summary}));
        QCOMPARE(m_panel->formatSummary(), summary);
    } else {
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.at(0).first, MessageKind::Exclamation);
        QCOMPARE(sink.messages.at(0).second, message);
        QVERIFY(events.isEmpty());
    }
}

void tst_FormatPanel::modeOptions()
{
    auto *opt0 = child<QRadioButton>(m_panel, "optFormat_0");
    auto *opt1 = child<QRadioButton>(m_panel, "optFormat_1");
    QWidget *fr0 = child<QWidget>(m_panel, "frFormat_0");
    QWidget *fr1 = child<QWidget>(m_panel, "frFormat_1");
    QVERIFY(fr0->isVisible());
    QVERIFY(!fr1->isVisible());

    QTest::mouseClick(opt1, Qt::LeftButton, {}, QPoint(6, opt1->height() / 2));
    QVERIFY(opt1->isChecked());
    QVERIFY(fr1->isVisible());
    QVERIFY(!fr0->isVisible());
    QCOMPARE(m_panel->formatState().optFormat, 1);
    QCOMPARE(m_panel->currentFormat(), 1);

    QTest::mouseClick(opt0, Qt::LeftButton, {}, QPoint(6, opt0->height() / 2));
    QVERIFY(opt0->isChecked());
    QVERIFY(fr0->isVisible());
    QVERIFY(!fr1->isVisible());
    QCOMPARE(m_panel->formatState().optFormat, 0);
}

void tst_FormatPanel::modeOptionsKeepToThemselves()
{
    // The window's own option buttons may share an ancestor with the panel.
    QWidget root;
    auto *panel = new FormatPanel(&root);
    auto *folder = new QRadioButton(QStringLiteral("Other folder"), &root);
    folder->move(0, 300);
    root.show();
    folder->setChecked(true);
    auto *opt0 = child<QRadioButton>(panel, "optFormat_0");
    auto *opt1 = child<QRadioButton>(panel, "optFormat_1");
    QVERIFY(opt0->isChecked());
    QTest::mouseClick(opt1, Qt::LeftButton, {}, QPoint(6, opt1->height() / 2));
    QVERIFY(opt1->isChecked());
    QVERIFY(folder->isChecked());
    auto *second = new QRadioButton(QStringLiteral("Same folder"), &root);
    second->setChecked(true);
    QVERIFY(!folder->isChecked());
    QVERIFY(opt1->isChecked());
    QCOMPARE(panel->currentFormat(), 1);
}

void tst_FormatPanel::cascadeOnTheCombos()
{
    const QString path = m_dir.filePath(QStringLiteral("presets.xml"));
    QVERIFY(writeFile(path, presetsXml({{"H.264", "-c:v libx264", "mp4", "Mobile"},
                                        {"H.264", "-c:v libx264 -f 3gp", "3gp", "Mobile"},
                                        {"MPEG-4", "-c:v mpeg4", "mp4", "Mobile"},
                                        {"MP3", "-vn -c:a libmp3lame", "mp3", "Audio"},
                                        {"AAC", "-vn -c:a aac", "m4a", "Audio"},
                                        {"AAC", "-vn -c:a aac -f adts", "aac", "Audio"}})));
    RecordingSink sink;
    QVERIFY(m_panel->LoadPresets(path));
    auto *category = child<QComboBox>(m_panel, "cmbCategory");
    auto *codec = child<QComboBox>(m_panel, "cmbOutVCodec");
    auto *container = child<QComboBox>(m_panel, "cmbOutFormat");
    QCOMPARE(entries(category), (QStringList{"Mobile", "Audio"}));
    QCOMPARE(category->currentIndex(), 0);
    QCOMPARE(entries(codec), (QStringList{"H.264", "MPEG-4"}));
    QCOMPARE(entries(container), (QStringList{"mp4", "3gp"}));

    category->setCurrentIndex(1); // a program step runs the cascade as a user's choice does
    QCOMPARE(entries(codec), (QStringList{"MP3", "AAC"}));
    QCOMPARE(entries(container), (QStringList{"mp3"}));
    codec->setCurrentIndex(1);
    QCOMPARE(entries(container), (QStringList{"m4a", "aac"}));
    container->setCurrentIndex(1);
    ConversionOptions o = m_panel->GetParamaters();
    QCOMPARE(o.text, QStringLiteral("-vn -c:a aac -f adts"));
    QCOMPARE(o.extension, QStringLiteral("aac"));
    QCOMPARE(m_panel->formatSummary(), QStringLiteral("Category:Audio, Codec:\"AAC\", Container:\"aac\""));

    // Choosing the selected category again starts its lists over.
    Q_EMIT category->activated(1);
    QCOMPARE(codec->currentIndex(), 0);
    QCOMPARE(entries(container), (QStringList{"mp3"}));
    QCOMPARE(m_panel->GetParamaters().text, QStringLiteral("-vn -c:a libmp3lame"));
    QVERIFY(sink.messages.isEmpty());
}

void tst_FormatPanel::customParametersFromTheFields()
{
    const QString path = m_dir.filePath(QStringLiteral("codecs.xml"));
    QVERIFY(writeFile(path, codecsXml({{"libx264", "H.264", "video codec"},
                                       {"mpeg4", "MPEG-4", "video codec"},
                                       {"aac", "AAC", "audio codec"},
                                       {"libmp3lame", "MP3", "audio codec"}})));
    RecordingSink sink;
    QVERIFY(m_panel->LoadCodecs(path));
    QCOMPARE(entries(child<QComboBox>(m_panel, "cmbCVCodec")), (QStringList{"H.264", "MPEG-4"}));
    QCOMPARE(entries(child<QComboBox>(m_panel, "cmbCACodec")), (QStringList{"AAC", "MP3"}));
    m_panel->showFormat(1);
    child<QComboBox>(m_panel, "cmbCustContainer")->setCurrentIndex(2);
    child<QComboBox>(m_panel, "cmbCACodec")->setCurrentIndex(1);
    child<QComboBox>(m_panel, "cmbCVCodec")->setCurrentIndex(1);
    child<QComboBox>(m_panel, "cmbCASmapleRate")->setCurrentIndex(4);
    child<QComboBox>(m_panel, "cmbCVSize")->setCurrentIndex(7);
    child<QComboBox>(m_panel, "cmbCVAspect")->setCurrentIndex(1);
    child<QLineEdit>(m_panel, "txtCVBitrate")->setText(QStringLiteral("320"));
    const ConversionOptions o = m_panel->GetParamaters();
    QCOMPARE(o.text, QStringLiteral("-ar 22050 -ab 64000 -acodec libmp3lame -ac 2 -vcodec mpeg4 -b 320000 -s vga -aspect 4:3 -r 25"));
    QCOMPARE(o.extension, QStringLiteral("AVI"));
    QCOMPARE(m_panel->outputExtension(), QStringLiteral("AVI"));
    QCOMPARE(m_panel->formatSummary(), QStringLiteral("Container:AVI, Video Codec:\"MPEG-4\", Audio Codec:\"MP3\""));
    QVERIFY(sink.messages.isEmpty());
}

QTEST_MAIN(tst_FormatPanel)
#include "tst_formatpanel.moc"
