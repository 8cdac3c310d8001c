#pragma once

#include "CRegister.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "PathUtil.h"
#include "SegmentPlan.h"

#include <QString>
#include <QVector>

#include <functional>

// The user's saved choices (output folder, format, sub-folders, conversions at
// once), kept in the settings store between runs. No widgets: the window
// binds them to its controls, the command-line program reads them as they are.
namespace Settings {

// Where the values live: this key under HKEY_LOCAL_MACHINE (see CRegister
// for where that is on each platform).
constexpr quint32 Hive = CRegister::HKeyLocalMachine;
QString key(); // "Software\Holmbrake Kestrovid\Settings"

struct Value
{
    QString name;         // the control's name, which is the value's name
    QString defaultValue; // used when the value is missing
};

// The output folder part of the window.
struct OutputFolderState
{
    bool optOtherFolder = false;
    bool optSameFolder = false;
    QString txtOutPath;
    // Whether the path field and the Browse button take input. Loading sets
    // it from the option that ends up chosen; with none chosen it is kept.
    bool pathControlsEnabled = true;
};

// "Conversions at once": 0 is Auto, 1 to MaxJobsChoice a fixed count.
constexpr int JobsAuto = 0;
constexpr int MaxJobsChoice = 8;
// "Auto" (any case) or a whole number from 1 to MaxJobsChoice.
bool parseJobs(const QString &text, int *choice);
QString jobsText(int choice);

// "True"/"False" (any case) or a number (non-zero is true).
bool parseOption(const QString &text, bool *value);

// Deletes the whole key, so that the next load gives the first-start choices.
bool Delete(CRegister &reg);

} // namespace Settings

// How a saved value's text is read and written. A text that does not read,
// or names a value outside the range, does not fit.
template <typename T>
struct SettingCodec
{
    std::function<bool(const QString &text, T *value)> read;
    std::function<QString(const T &value)> write;
};

SettingCodec<bool> optionCodec(); // "True"/"False"; read as parseOption
SettingCodec<QString> textCodec(); // any text, as it is
// A whole number (a list's index: -1 is no selection); with a range, only
// the numbers from lowest to highest fit.
SettingCodec<int> wholeNumberCodec();
SettingCodec<int> wholeNumberCodec(int lowest, int highest);
SettingCodec<int> jobsCodec(); // "Auto" or 1 to MaxJobsChoice
SettingCodec<SegmentsChoice> segmentsCodec(); // "Auto", "Off" or 2 to 64

// One saved value: its name in the store, its default and its stored form,
// declared together.
template <typename T>
class SettingValue
{
public:
    SettingValue(const char *key, T defaultValue, SettingCodec<T> codec)
        : m_key(QString::fromLatin1(key))
        , m_default(std::move(defaultValue))
        , m_codec(std::move(codec))
        , m_value(m_default)
    {
    }

    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_default; }
    QString defaultText() const { return m_codec.write(m_default); }

    const T &value() const { return m_value; }
    // Whether the last load found a text that fits (the stored one, or the
    // default when none is stored); when not, value() is the default.
    bool fits() const { return m_fits; }
    void set(const T &value)
    {
        m_value = value;
        m_fits = true;
    }

    // The text as it is stored.
    QString text() const { return m_codec.write(m_value); }
    // The text the last load read (the default's when none was stored).
    const QString &loadedText() const { return m_loaded; }
    // Takes a stored text; one that does not fit leaves the default.
    bool readText(const QString &text)
    {
        m_loaded = text;
        m_value = m_default;
        T read = m_default;
        m_fits = m_codec.read(text, &read);
        if (m_fits)
            m_value = read;
        return m_fits;
    }

private:
    QString m_key;
    T m_default;
    SettingCodec<T> m_codec;
    T m_value;
    QString m_loaded;
    bool m_fits = true;
};

// Every saved value of the program as a typed member. The window, the
// command-line program and the batch read these members, never the store's
// keys. A load reads the store once, a save writes it once.
class AppSettings
{
public:
    // The output folder (the two options are exclusive: the later one wins).
    SettingValue<bool> otherFolder{"optOtherFolder", true, optionCodec()};
    SettingValue<bool> sameFolder{"optSameFolder", false, optionCodec()};
    SettingValue<QString> outPath{"txtOutPath", defaultOutputFolder(), textCodec()};
    // The format: the mode (0 presets, 1 custom), the lists' indexes, the texts.
    SettingValue<int> formatMode{"optFormat", 0, wholeNumberCodec(0, 1)};
    SettingValue<int> category{"cmbCategory", 1, wholeNumberCodec()};
    SettingValue<int> outVideoCodec{"cmbOutVCodec", 1, wholeNumberCodec()};
    SettingValue<int> outFormat{"cmbOutFormat", 1, wholeNumberCodec()};
    SettingValue<int> customContainer{"cmbCustContainer", 2, wholeNumberCodec()};
    SettingValue<int> audioCodec{"cmbCACodec", 1, wholeNumberCodec()};
    SettingValue<int> sampleRate{"cmbCASmapleRate", 4, wholeNumberCodec()};
    SettingValue<int> videoCodec{"cmbCVCodec", 1, wholeNumberCodec()};
    SettingValue<int> videoSize{"cmbCVSize", 0, wholeNumberCodec()};
    SettingValue<int> videoAspect{"cmbCVAspect", 0, wholeNumberCodec()};
    SettingValue<QString> audioBitrate{"txtCABirate", QStringLiteral("64"), textCodec()};
    SettingValue<QString> channels{"txtChannels", QStringLiteral("2"), textCodec()};
    SettingValue<QString> videoBitrate{"txtCVBitrate", QStringLiteral("320"), textCodec()};
    SettingValue<QString> frameRate{"txtFrameRate", QStringLiteral("25"), textCodec()};
    // "Include sub-folders" beside "Add Folder...".
    SettingValue<bool> subFolders{"chkSubFolders", false, optionCodec()};
    // "Conversions at once".
    SettingValue<int> jobs{"cmbJobs", Settings::JobsAuto, jobsCodec()};
    // "Segments of a file at once", beside it: Auto, Off or the most
    // segment encoders of one file at once.
    SettingValue<SegmentsChoice> segments{"cmbSegments", SegmentsChoice(), segmentsCodec()};

    // The watched folder (empty: none) and whether its sub-folders are watched too.
    SettingValue<QString> watchFolder{"txtWatchFolder", QString(), textCodec()};
    SettingValue<bool> watchSubFolders{"chkWatchSubFolders", false, optionCodec()};

    // The parts a save writes; a part left out keeps what the store holds.
    enum Part { FolderPart = 1, FormatPart = 2, SubFoldersPart = 4, JobsPart = 8, SegmentsPart = 16, WatchPart = 32,
                AllParts = 63 };

    // Reads every value (a missing one gives its default; one that does not
    // fit gives its default and fits() false).
    void load(CRegister &reg);
    // Writes the values of the parts; single failed writes are ignored.
    void save(CRegister &reg, int parts = AllParts) const;

    // The loaded folder choice over folder: a value that does not fit leaves
    // what folder had; the path controls follow the option that ends up chosen.
    void applyFolder(Settings::OutputFolderState &folder) const;
    // The loaded format choices over format, in the order that lets the
    // preset cascade refill each list before its index is set. A value that
    // does not fit (not a number, an index outside its list) leaves what was
    // there; for the three preset lists a stored -1 or an index one past a
    // list that has entries gives that list's first-start choice instead.
    // Each stored format value left unused that way goes to unusable as
    // "name=text" (an unstored default that names nothing is no one's fault).
    void applyFormat(FormatState &format, const FormatCatalog &catalog, QStringList *unusable = nullptr) const;
    // The values of the folder and format parts taken from their states.
    void setFolder(const Settings::OutputFolderState &folder);
    void setFormat(const FormatState &format);

    // Every value's key and default text, in the order they are saved: the
    // 17 of the folder and the format, chkSubFolders, cmbJobs, cmbSegments.
    QVector<Settings::Value> table() const;

private:
    // Calls f(part, value) for every value, in the order they are saved.
    template <typename Self, typename F>
    static void forEach(Self &self, F &&f)
    {
        f(FolderPart, self.otherFolder);
        f(FolderPart, self.sameFolder);
        f(FolderPart, self.outPath);
        f(FormatPart, self.formatMode);
        f(FormatPart, self.category);
        f(FormatPart, self.outVideoCodec);
        f(FormatPart, self.outFormat);
        f(FormatPart, self.customContainer);
        f(FormatPart, self.audioCodec);
        f(FormatPart, self.sampleRate);
        f(FormatPart, self.videoCodec);
        f(FormatPart, self.videoSize);
        f(FormatPart, self.videoAspect);
        f(FormatPart, self.audioBitrate);
        f(FormatPart, self.channels);
        f(FormatPart, self.videoBitrate);
        f(FormatPart, self.frameRate);
        f(SubFoldersPart, self.subFolders);
        f(JobsPart, self.jobs);
        f(SegmentsPart, self.segments);
        f(WatchPart, self.watchFolder);
        f(WatchPart, self.watchSubFolders);
    }
};

struct ConversionOptions;

// The message for saved format values that cannot be used ("name=text"):
// it names them and the settings file. Empty when there are none.
QString unusableSavedFormatText(const QStringList &unusable);
// Why options that could not be built convert nothing, for the row: the
// field and its value, and the settings file the choice is kept in. Empty
// when they were built.
QString conversionOptionsFailure(const ConversionOptions &options);
