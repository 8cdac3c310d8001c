// The saved choices: each value's stored form, and the choices loaded into and taken from the states.
#include "Settings.h"

#include "Parameters.h"

#include <QCoreApplication>
#include <QDir>

namespace Settings {

QString key()
{
    // CRegister splits this at the backslashes into three levels. It has no leading backslash
    // because Delete() hands it to a key deletion, which does not normalise the path.
    return QStringLiteral("Software\\Holmbrake Kestrovid\\Settings");
}

// "true" and "-1" give true, "0" gives false; "yes" and an empty text are refused and leave *value
// as it was.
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

// Auto is accepted only as the word: "0" is refused although JobsAuto is 0, and so is "9". On
// refusal *choice is untouched.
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
    // Does no range check; parseJobs() reads the result back only for JobsAuto and 1 to
    // MaxJobsChoice.
    return choice == JobsAuto ? QStringLiteral("Auto") : QString::number(choice);
}

bool Delete(CRegister &reg)
{
    // The empty value name is what selects deleting the key instead of one value. The result is
    // false when the key does not exist or has subkeys.
    return reg.REGDeleteSetting(Hive, key(), QString());
}

} // namespace Settings

SettingCodec<bool> optionCodec()
{
    // Writing knows only the two words, so a stored "1" turns into "True" at the next save.
    return {Settings::parseOption, [](const bool &on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }};
}

SettingCodec<QString> textCodec()
{
    // Never refuses, so a text value always fits; applyFolder() and applyFormat() rely on this and
    // take the texts without asking fits().
    return {[](const QString &text, QString *value) {
                *value = text;
                return true;
            },
            [](const QString &value) { return value; }};
}

SettingCodec<int> wholeNumberCodec()
{
    return {[](const QString &text, int *value) {
                qint32 n = 0;
                // The error text is dropped: callers learn only that the value does not fit.
                QString error;
                if (!params::toWholeNumber(text, &n, &error))
                    return false;
                *value = n;
                return true;
            },
            [](const int &value) { return QString::number(value); }};
}

SettingCodec<int> wholeNumberCodec(int lowest, int highest)
{
    SettingCodec<int> codec = wholeNumberCodec();
    // The unranged reader is copied out before codec.read is replaced; the new reader holds that
    // copy and so does not depend on this function's locals. Only reading is limited: with the
    // range 0 to 1 a stored "2" does not fit, but write would still produce it.
    const auto whole = codec.read;
    codec.read = [whole, lowest, highest](const QString &text, int *value) {
        int n = 0;
        if (!whole(text, &n) || n < lowest || n > highest)
            return false;
        *value = n;
        return true;
    };
    return codec;
}

SettingCodec<int> jobsCodec()
{
    return {Settings::parseJobs, [](const int &choice) { return Settings::jobsText(choice); }};
}

SettingCodec<SegmentsChoice> segmentsCodec()
{
    // May change *choice even when it returns false. SettingValue::readText() allows for that by
    // passing a local copy.
    auto read = [](const QString &text, SegmentsChoice *choice) {
        bool ok = false;
        *choice = SegmentsChoice::fromText(text, &ok);
        // A blank text is refused whatever fromText() says of it, so it counts as a value that
        // does not fit.
        return ok && !text.trimmed().isEmpty();
    };
    auto write = [](const SegmentsChoice &choice) {
        switch (choice.mode) {
        case SegmentsChoice::Mode::Auto:
            return QStringLiteral("Auto");
        case SegmentsChoice::Mode::Off:
            return QStringLiteral("Off");
        case SegmentsChoice::Mode::Fixed:
            break;
        }
        return QString::number(choice.encoders);
    };
    return {read, write};
}

void AppSettings::load(CRegister &reg)
{
    const RegisterBatch session(reg); // the store read once
    forEach(*this, [&reg](Part, auto &value) {
        // A missing value is replaced by the default's text and goes through the same reader as a
        // stored one, so loadedText() is set in both cases.
        value.readText(reg.REGGetSetting(Settings::Hive, Settings::key(), value.key(), value.defaultText()));
    });
}

// parts is a sum of Part bits: FolderPart + JobsPart, 9, writes the three folder values and
// cmbJobs. A value that did not fit when loaded holds its default, so saving its part replaces the
// unusable text in the store.
void AppSettings::save(CRegister &reg, int parts) const
{
    const RegisterBatch session(reg); // the store written once
    forEach(*this, [&reg, parts](Part part, const auto &value) {
        if (parts & part)
            reg.REGSaveSetting(Settings::Hive, Settings::key(), value.key(), value.text());
    });
}

QVector<Settings::Value> AppSettings::table() const
{
    QVector<Settings::Value> values;
    // Follows forEach(), so the two watch values come last, after cmbSegments, and the table has
    // 22 entries.
    forEach(*this, [&values](Part, const auto &value) { values.append({value.key(), value.defaultText()}); });
    return values;
}

void AppSettings::applyFolder(Settings::OutputFolderState &folder) const
{
    // With both options stored as "True", this step chooses the other folder and the next one
    // overrules it, so the same folder wins. With both "False" neither is chosen, and
    // pathControlsEnabled keeps its value.
    if (otherFolder.fits()) {
        folder.optOtherFolder = otherFolder.value();
        if (otherFolder.value())
            folder.optSameFolder = false;
    }
    if (sameFolder.fits()) {
        folder.optSameFolder = sameFolder.value();
        if (sameFolder.value())
            folder.optOtherFolder = false;
    }
    // The path, usable only for the other-folder choice.
    folder.txtOutPath = outPath.value();
    if (folder.optSameFolder)
        folder.pathControlsEnabled = false;
    else if (folder.optOtherFolder)
        folder.pathControlsEnabled = true;
}

namespace {

// A stored "no selection" (-1), or the index just past the end, for a list
// that has entries.
bool namesNothing(const ChoiceList &list, int index)
{
    // In a list of 5 entries, -1 and 5 name nothing. 6 is not covered: it goes on to the list's
    // own selection.
    return list.count() > 0 && (index == -1 || index == list.count());
}

// A stored value that is left unused, as "name=text"; the default of a value
// that was never stored is not the user's doing and is not named.
void noteUnusable(const SettingValue<int> &index, QStringList *unusable)
{
    // The comparison is by text, so a stored text equal to the default's is not named either.
    if (unusable && index.loadedText() != index.defaultText())
        *unusable << index.key() + QLatin1Char('=') + index.loadedText();
}

// The default index where the list has it, else its first entry.
int firstStartIndex(const ChoiceList &list, int defaultIndex)
{
    // A default of 1 in a list with a single entry gives 0. Callers make sure that the list has
    // entries.
    return defaultIndex >= 0 && defaultIndex < list.count() ? defaultIndex : 0;
}

void selectFitting(const SettingValue<int> &index, ChoiceList &list, QStringList *unusable)
{
    // The list is asked only for an index that was read properly. No other index is put in its
    // place, unlike with the preset lists.
    if (!(index.fits() && list.select(index.value())))
        noteUnusable(index, unusable);
}

} // namespace

void AppSettings::applyFormat(FormatState &format, const FormatCatalog &catalog, QStringList *unusable) const
{
    if (formatMode.fits())
        format.optFormat = formatMode.value();
    else
        noteUnusable(formatMode, unusable);

    // Each preset list is refilled by the one above it before its own index
    // is applied. An index that names nothing in a list that has entries
    // gives that list's first-start choice: with nothing chosen the output
    // would have no extension.
    auto presetIndex = [unusable](const SettingValue<int> &index, const ChoiceList &list, int *value) {
        // False tells the caller to skip the selection. The value is noted here already, and the
        // && in the calls below keeps it from being noted twice.
        if (!index.fits()) {
            noteUnusable(index, unusable);
            return false;
        }
        *value = index.value();
        // With a stored "-1", a default of 1 and 4 entries, the index becomes 1.
        if (namesNothing(list, *value))
            *value = firstStartIndex(list, index.defaultValue());
        return true;
    };
    int i = 0;
    // The order of these three steps matters: presetIndex() looks at the list's count when it is
    // called, so each list must have been refilled by the selection above it. Sharing i is sound
    // because it is used only after presetIndex() has set it.
    if (presetIndex(category, format.cmbCategory, &i) && !selectCategory(format, catalog.Presets, i))
        noteUnusable(category, unusable);
    if (presetIndex(outVideoCodec, format.cmbOutVCodec, &i) && !selectOutVCodec(format, catalog.Presets, i))
        noteUnusable(outVideoCodec, unusable);
    if (presetIndex(outFormat, format.cmbOutFormat, &i) && !format.cmbOutFormat.select(i))
        noteUnusable(outFormat, unusable);

    // The custom lists are set in either mode, so the choices of the mode not in use are kept as
    // well.
    selectFitting(customContainer, format.cmbCustContainer, unusable);
    selectFitting(audioCodec, format.cmbCACodec, unusable);
    selectFitting(sampleRate, format.cmbCASmapleRate, unusable);
    selectFitting(videoCodec, format.cmbCVCodec, unusable);
    selectFitting(videoSize, format.cmbCVSize, unusable);
    selectFitting(videoAspect, format.cmbCVAspect, unusable);

    format.txtCABirate = audioBitrate.value();
    format.txtChannels = channels.value();
    format.txtCVBitrate = videoBitrate.value();
    format.txtFrameRate = frameRate.value();
}

void AppSettings::setFolder(const Settings::OutputFolderState &folder)
{
    // set() also marks a value as fitting, so one that could not be read at load counts as usable
    // from here on. pathControlsEnabled is not stored, as applyFolder() works it out from the
    // options.
    otherFolder.set(folder.optOtherFolder);
    sameFolder.set(folder.optSameFolder);
    outPath.set(folder.txtOutPath);
}

void AppSettings::setFormat(const FormatState &format)
{
    // 0 and 1 are the only numbers the codec of formatMode reads back.
    formatMode.set(format.customMode() ? 1 : 0);
    // The indexes are only copied, so their order is free here, unlike in applyFormat(). A -1 is
    // stored as it is, and the next applyFormat() turns it into the first-start choice for the
    // three preset lists.
    category.set(format.cmbCategory.index);
    outVideoCodec.set(format.cmbOutVCodec.index);
    outFormat.set(format.cmbOutFormat.index);
    customContainer.set(format.cmbCustContainer.index);
    audioCodec.set(format.cmbCACodec.index);
    sampleRate.set(format.cmbCASmapleRate.index);
    videoCodec.set(format.cmbCVCodec.index);
    videoSize.set(format.cmbCVSize.index);
    videoAspect.set(format.cmbCVAspect.index);
    audioBitrate.set(format.txtCABirate);
    channels.set(format.txtChannels);
    videoBitrate.set(format.txtCVBitrate);
    frameRate.set(format.txtFrameRate);
}

QString conversionOptionsFailure(const ConversionOptions &options)
{
    if (!options.failed)
        return QString();
    // The place is that of a default StoreLocation: the environment variable's folder, else the
    // usual one. An empty path stands for the registry.
    const QString file = StoreLocation().filePath();
    // Both texts go into one arg() call, which fills the places in a single pass; with chained
    // calls a "%2" inside the failure text would be taken for a place.
    return QStringLiteral("The format's options cannot be used: %1 (the choice is kept in %2)")
        .arg(options.failure, file.isEmpty() ? QStringLiteral("the registry") : QDir::toNativeSeparators(file));
}

QString unusableSavedFormatText(const QStringList &unusable)
{
    if (unusable.isEmpty())
        return QString();
    const QString file = StoreLocation().filePath();
    // The stored texts can hold anything, a "%2" included, so here too a single arg() call fills
    // both places.
    return QCoreApplication::translate("Messages", "The saved format choice %1 in %2 names nothing that can be chosen; "
                                                   "it is not used.")
        .arg(unusable.join(QStringLiteral(", ")),
             file.isEmpty() ? QCoreApplication::translate("Messages", "the registry") : QDir::toNativeSeparators(file));
}
