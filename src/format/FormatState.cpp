// The format choices as a widget-free state: the fixed lists, the preset cascade, the summary.
#include <QCoreApplication>
#include "FormatState.h"

bool ChoiceList::select(int i)
{
    // -1 is a valid argument and means nothing is selected. A refused index leaves the old
    // selection in place, and select(0) on an empty list fails, which is how LoadCodecs notices a
    // catalog without video or audio codecs.
    if (i < -1 || i >= entries.size())
        return false;
    index = i;
    return true;
}

void ChoiceList::clear()
{
    entries.clear();
    // The index has to go with the entries, or it would point past the end or at an unrelated
    // entry after a refill.
    index = -1;
}

// Keeps the order of first appearance and leaves the selection alone. The match is exact, so "MP4"
// and "mp4" become two entries.
void ChoiceList::addUnique(const QString &text)
{
    if (!entries.contains(text, Qt::CaseSensitive))
        entries << text;
}

// Fills just the lists that don't depend on the catalogs and selects nothing in them; LoadPresets
// and LoadCodecs supply the others.
FormatState FormatState::initial()
{
    FormatState s;
    s.cmbCustContainer.entries = customContainers();
    s.cmbCASmapleRate.entries = sampleRates();
    s.cmbCVSize.entries = frameSizes();
    s.cmbCVAspect.entries = aspectRatios();
    return s;
}

QStringList customContainers()
{
    return {QStringLiteral("WMV"), QStringLiteral("ASF"), QStringLiteral("AVI"), QStringLiteral("MOV"),
            QStringLiteral("FLV"), QStringLiteral("MPG"), QStringLiteral("MPEG"), QStringLiteral("MP4"),
            QStringLiteral("RM"), QStringLiteral("yuv")};
}

QStringList sampleRates()
{
    return {QStringLiteral("8 KHz"),  QStringLiteral("11.025 KHz"), QStringLiteral("12 KHz"),
            QStringLiteral("16 KHz"), QStringLiteral("22.05 KHz"),  QStringLiteral("24 KHz"),
            QStringLiteral("32 KHz"), QStringLiteral("44.1 KHz"),   QStringLiteral("48 KHz")};
}

// The trailing space in entries such as "hd720(1280x720) " is part of the text, so an exact
// comparison has to include it.
QStringList frameSizes()
{
    return {QStringLiteral("[As Input]"),         QStringLiteral("sqcif(128x96)"),
            QStringLiteral("qcif(176x144)"),      QStringLiteral("cif(352x288)"),
            QStringLiteral("4cif(704x576)"),      QStringLiteral("qqvga(160x120)"),
            QStringLiteral("qvga(320x240)"),      QStringLiteral("vga(640x480)"),
            QStringLiteral("svga(800x600)"),      QStringLiteral("xga(1024x768)"),
            QStringLiteral("uxga(1600x1200)"),    QStringLiteral("qxga(2048x1536)"),
            QStringLiteral("sxga(1280x1024)"),    QStringLiteral("qsxga(2560x2048) "),
            QStringLiteral("hsxga(5120x4096)"),   QStringLiteral("wvga(852x480)"),
            QStringLiteral("wxga(1366x768) "),    QStringLiteral("wsxga(1600x1024)"),
            QStringLiteral("wuxga(1920x1200)"),   QStringLiteral("woxga(2560x1600)"),
            QStringLiteral("wqsxga(3200x2048) "), QStringLiteral("wquxga(3840x2400)"),
            QStringLiteral("whsxga(6400x4096)"),  QStringLiteral("whuxga(7680x4800)"),
            QStringLiteral("cga(320x200)"),       QStringLiteral("ega(640x350)"),
            QStringLiteral("hd480(852x480)"),     QStringLiteral("hd720(1280x720) "),
            QStringLiteral("hd1080(1920x1080)")};
}

QStringList aspectRatios()
{
    return {QStringLiteral("[As Input]"), QStringLiteral("4:3"), QStringLiteral("16:9"), QStringLiteral("1.3333"),
            QStringLiteral("1.7777")};
}

// Spelled separately from the first entries of frameSizes() and aspectRatios(); the three literals
// must change together.
QString asInputEntry()
{
    return QStringLiteral("[As Input]");
}

// Rebuilds the labels, then narrows the containers to the first label. With presets A/mp4 and
// B/avi in sCat, the labels become A, B and the containers mp4, avi; selecting A then leaves mp4
// alone.
void SetCategory(FormatState &state, const QVector<Preset> &presets, const QString &sCat)
{
    state.cmbOutVCodec.clear();
    for (const Preset &p : presets)
        if (p.category == sCat)
            state.cmbOutVCodec.addUnique(p.label);
    state.cmbOutFormat.clear();
    for (const Preset &p : presets)
        if (p.category == sCat)
            state.cmbOutFormat.addUnique(p.extension);
    // Selecting the first label refills the container list once more.
    selectOutVCodec(state, presets, state.cmbOutVCodec.count() > 0 ? 0 : -1);
    state.cmbOutFormat.select(state.cmbOutFormat.count() > 0 ? 0 : -1);
}

void SetVideoCodec(FormatState &state, const QVector<Preset> &presets, const QString &sCodec)
{
    state.cmbOutFormat.clear();
    // The category comes from the state, not from an argument, so cmbCategory must already be
    // selected. SetCategory depends on this too: its sCat should equal the selected text, or
    // labels and containers come from different categories.
    const QString category = state.cmbCategory.text();
    // One label may occur with several extensions, and each becomes a container choice once.
    for (const Preset &p : presets)
        if (p.category == category && p.label == sCodec)
            state.cmbOutFormat.addUnique(p.extension);
    state.cmbOutFormat.select(state.cmbOutFormat.count() > 0 ? 0 : -1);
}

// Selects before cascading, because SetVideoCodec reads the category back from the state. A
// refused index changes nothing, while -1 still runs the cascade.
bool selectCategory(FormatState &state, const QVector<Preset> &presets, int index)
{
    if (!state.cmbCategory.select(index))
        return false;
    SetCategory(state, presets, state.cmbCategory.text());
    return true;
}

bool selectOutVCodec(FormatState &state, const QVector<Preset> &presets, int index)
{
    if (!state.cmbOutVCodec.select(index))
        return false;
    SetVideoCodec(state, presets, state.cmbOutVCodec.text());
    return true;
}

QString formatSummary(const FormatState &state)
{
    const QChar q = QLatin1Char('"');
    // Preset mode gives, for example, Category:X, Codec:"A", Container:"mp4"; custom mode leaves
    // its container unquoted. The labels are translated, so the text varies with the language.
    if (!state.customMode())
        return QCoreApplication::translate("FormatState", "Category:") + state.cmbCategory.text() + QCoreApplication::translate("FormatState", ", Codec:") + q
               + state.cmbOutVCodec.text() + q + QCoreApplication::translate("FormatState", ", Container:") + q + state.cmbOutFormat.text() + q;
    return QCoreApplication::translate("FormatState", "Container:") + state.cmbCustContainer.text() + QCoreApplication::translate("FormatState", ", Video Codec:") + q
           + state.cmbCVCodec.text() + q + QCoreApplication::translate("FormatState", ", Audio Codec:") + q + state.cmbCACodec.text() + q;
}

// Returns the message for the first empty field, or an empty string when all four are filled. Only
// emptiness is tested, so a blank or a non-number passes, and customMode() is left to the caller.
QString checkCustomFields(const FormatState &state)
{
    if (state.txtChannels.isEmpty())
        return QCoreApplication::translate("FormatState", "Channels Field in the custom Format can not be empty.");
    if (state.txtFrameRate.isEmpty())
        return QCoreApplication::translate("FormatState", "Frame Rate Field in the custom Format can not be empty.");
    if (state.txtCABirate.isEmpty())
        return QCoreApplication::translate("FormatState", "Audio Bitrate Field in the custom Format can not be empty.");
    if (state.txtCVBitrate.isEmpty())
        return QCoreApplication::translate("FormatState", "Video Bitrate Field in the custom Format can not be empty.");
    return QString();
}
