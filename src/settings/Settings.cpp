#include "Settings.h"

#include "Parameters.h"
#include "PathUtil.h"

namespace Settings {

QString key()
{
    return QStringLiteral("Software\\Holmbrake Kestrovid\\Settings");
}

QVector<Value> table()
{
    return {
        {QStringLiteral("optOtherFolder"), QStringLiteral("True")},
        {QStringLiteral("optSameFolder"), QStringLiteral("False")},
        {QStringLiteral("txtOutPath"), defaultOutputFolder()},
        {QStringLiteral("optFormat"), QStringLiteral("0")},
        {QStringLiteral("cmbCategory"), QStringLiteral("1")},
        {QStringLiteral("cmbOutVCodec"), QStringLiteral("1")},
        {QStringLiteral("cmbOutFormat"), QStringLiteral("1")},
        {QStringLiteral("cmbCustContainer"), QStringLiteral("2")},
        {QStringLiteral("cmbCACodec"), QStringLiteral("1")},
        {QStringLiteral("cmbCASmapleRate"), QStringLiteral("4")},
        {QStringLiteral("cmbCVCodec"), QStringLiteral("1")},
        {QStringLiteral("cmbCVSize"), QStringLiteral("0")},
        {QStringLiteral("cmbCVAspect"), QStringLiteral("0")},
        {QStringLiteral("txtCABirate"), QStringLiteral("64")},
        {QStringLiteral("txtChannels"), QStringLiteral("2")},
        {QStringLiteral("txtCVBitrate"), QStringLiteral("320")},
        {QStringLiteral("txtFrameRate"), QStringLiteral("25")},
        {QStringLiteral("chkSubFolders"), QStringLiteral("False")},
        {QStringLiteral("cmbJobs"), QStringLiteral("Auto")},
        {QStringLiteral("cmbSegments"), QStringLiteral("Auto")},
    };
}

bool parseOption(const QString &text, bool *value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        return false;
    *value = number != 0;
    return true;
}

namespace {

QString defaultOf(const QString &name)
{
    for (const Value &v : table())
        if (v.name == name)
            return v.defaultValue;
    return QString();
}

QString optionText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A stored "no selection" (-1), or the index just past the end, for a list
// that has entries.
bool namesNothing(const ChoiceList &list, int index)
{
    return list.count() > 0 && (index == -1 || index == list.count());
}

// The default index where the list has it, else its first entry.
int firstStartIndex(const ChoiceList &list, const QString &defaultIndex)
{
    bool ok = false;
    const int i = defaultIndex.toInt(&ok);
    return ok && i >= 0 && i < list.count() ? i : 0;
}

} // namespace

void Load(CRegister &reg, const FormatCatalog &catalog, OutputFolderState &folder, FormatState &format)
{
    const RegisterBatch session(reg); // the store read once
    auto stored = [&reg](const QString &name) {
        return reg.REGGetSetting(Hive, key(), name, defaultOf(name));
    };
    auto index = [&](const QString &name, int *value) {
        qint32 n = 0;
        QString error;
        if (!params::toWholeNumber(stored(name), &n, &error))
            return false;
        *value = n;
        return true;
    };
    auto setList = [&](const QString &name, ChoiceList &list) {
        int i = 0;
        if (index(name, &i))
            list.select(i);
    };

    // 1. The folder options; the two are exclusive, so the later one wins.
    bool on = false;
    if (parseOption(stored(QStringLiteral("optOtherFolder")), &on)) {
        folder.optOtherFolder = on;
        if (on)
            folder.optSameFolder = false;
    }
    if (parseOption(stored(QStringLiteral("optSameFolder")), &on)) {
        folder.optSameFolder = on;
        if (on)
            folder.optOtherFolder = false;
    }
    // 2, 3. The path, usable only for the other-folder choice.
    folder.txtOutPath = stored(QStringLiteral("txtOutPath"));
    if (folder.optSameFolder)
        folder.pathControlsEnabled = false;
    else if (folder.optOtherFolder)
        folder.pathControlsEnabled = true;

    // 4. The mode.
    int mode = 0;
    if (index(QStringLiteral("optFormat"), &mode) && (mode == 0 || mode == 1))
        format.optFormat = mode;

    // 5. Each preset list is refilled by the one above it before its own
    // index is applied. An index that names nothing in a list that has
    // entries gives that list's first-start choice: with nothing chosen the
    // output would have no extension.
    auto presetIndex = [&](const QString &name, const ChoiceList &list, int *value) {
        if (!index(name, value))
            return false;
        if (namesNothing(list, *value))
            *value = firstStartIndex(list, defaultOf(name));
        return true;
    };
    int i = 0;
    if (presetIndex(QStringLiteral("cmbCategory"), format.cmbCategory, &i))
        selectCategory(format, catalog.Presets, i);
    if (presetIndex(QStringLiteral("cmbOutVCodec"), format.cmbOutVCodec, &i))
        selectOutVCodec(format, catalog.Presets, i);
    if (presetIndex(QStringLiteral("cmbOutFormat"), format.cmbOutFormat, &i))
        format.cmbOutFormat.select(i);

    // 6. The custom lists.
    setList(QStringLiteral("cmbCustContainer"), format.cmbCustContainer);
    setList(QStringLiteral("cmbCACodec"), format.cmbCACodec);
    setList(QStringLiteral("cmbCASmapleRate"), format.cmbCASmapleRate);
    setList(QStringLiteral("cmbCVCodec"), format.cmbCVCodec);
    setList(QStringLiteral("cmbCVSize"), format.cmbCVSize);
    setList(QStringLiteral("cmbCVAspect"), format.cmbCVAspect);

    // 7. The custom texts.
    format.txtCABirate = stored(QStringLiteral("txtCABirate"));
    format.txtChannels = stored(QStringLiteral("txtChannels"));
    format.txtCVBitrate = stored(QStringLiteral("txtCVBitrate"));
    format.txtFrameRate = stored(QStringLiteral("txtFrameRate"));
}

namespace {

void save(CRegister &reg, const QString &name, const QString &value)
{
    reg.REGSaveSetting(Hive, key(), name, value);
}

void saveIndex(CRegister &reg, const QString &name, const ChoiceList &list)
{
    save(reg, name, QString::number(list.index));
}

} // namespace

void SaveFolder(CRegister &reg, const OutputFolderState &folder)
{
    const RegisterBatch session(reg);
    save(reg, QStringLiteral("optOtherFolder"), optionText(folder.optOtherFolder));
    save(reg, QStringLiteral("optSameFolder"), optionText(folder.optSameFolder));
    save(reg, QStringLiteral("txtOutPath"), folder.txtOutPath);
}

void SaveFormat(CRegister &reg, const FormatState &format)
{
    const RegisterBatch session(reg);
    save(reg, QStringLiteral("optFormat"), format.customMode() ? QStringLiteral("1") : QStringLiteral("0"));
    saveIndex(reg, QStringLiteral("cmbCategory"), format.cmbCategory);
    saveIndex(reg, QStringLiteral("cmbOutVCodec"), format.cmbOutVCodec);
    saveIndex(reg, QStringLiteral("cmbOutFormat"), format.cmbOutFormat);
    saveIndex(reg, QStringLiteral("cmbCustContainer"), format.cmbCustContainer);
    saveIndex(reg, QStringLiteral("cmbCACodec"), format.cmbCACodec);
    saveIndex(reg, QStringLiteral("cmbCASmapleRate"), format.cmbCASmapleRate);
    saveIndex(reg, QStringLiteral("cmbCVCodec"), format.cmbCVCodec);
    saveIndex(reg, QStringLiteral("cmbCVSize"), format.cmbCVSize);
    saveIndex(reg, QStringLiteral("cmbCVAspect"), format.cmbCVAspect);
    save(reg, QStringLiteral("txtCABirate"), format.txtCABirate);
    save(reg, QStringLiteral("txtChannels"), format.txtChannels);
    save(reg, QStringLiteral("txtCVBitrate"), format.txtCVBitrate);
    save(reg, QStringLiteral("txtFrameRate"), format.txtFrameRate);
}

void Save(CRegister &reg, const OutputFolderState &folder, const FormatState &format)
{
    const RegisterBatch session(reg); // the store written once
    SaveFolder(reg, folder);
    SaveFormat(reg, format);
}

void LoadSubFolders(CRegister &reg, bool *on)
{
    const QString name = QStringLiteral("chkSubFolders");
    bool value = false;
    if (parseOption(reg.REGGetSetting(Hive, key(), name, defaultOf(name)), &value))
        *on = value;
}

void SaveSubFolders(CRegister &reg, bool on)
{
    save(reg, QStringLiteral("chkSubFolders"), optionText(on));
}

bool parseJobs(const QString &text, int *choice)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0) {
        *choice = JobsAuto;
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > MaxJobsChoice)
        return false;
    *choice = n;
    return true;
}

QString jobsText(int choice)
{
    return choice == JobsAuto ? QStringLiteral("Auto") : QString::number(choice);
}

int LoadJobs(CRegister &reg, int current)
{
    int choice = current;
    const QString name = QStringLiteral("cmbJobs");
    if (!parseJobs(reg.REGGetSetting(Hive, key(), name, defaultOf(name)), &choice))
        return current;
    return choice;
}

void SaveJobs(CRegister &reg, int choice)
{
    save(reg, QStringLiteral("cmbJobs"), jobsText(choice));
}

SegmentsChoice LoadSegments(CRegister &reg, const SegmentsChoice &current)
{
    const QString name = QStringLiteral("cmbSegments");
    bool ok = false;
    const SegmentsChoice choice = SegmentsChoice::fromText(reg.REGGetSetting(Hive, key(), name, defaultOf(name)), &ok);
    return ok ? choice : current;
}

void SaveSegments(CRegister &reg, const SegmentsChoice &choice)
{
    save(reg, QStringLiteral("cmbSegments"), segmentsText(choice));
}

QString segmentsText(const SegmentsChoice &choice)
{
    switch (choice.mode) {
    case SegmentsChoice::Mode::Auto:
        return QStringLiteral("Auto");
    case SegmentsChoice::Mode::Off:
        return QStringLiteral("Off");
    case SegmentsChoice::Mode::Fixed:
        break;
    }
    return QString::number(choice.encoders);
}

bool Delete(CRegister &reg)
{
    return reg.REGDeleteSetting(Hive, key(), QString());
}

} // namespace Settings
