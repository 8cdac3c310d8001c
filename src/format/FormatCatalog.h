#pragma once

#include <QString>
#include <QVector>

struct FormatState;

// One named output preset of presets.xml.
struct Preset
{
    QString label;     // shown in cmbOutVCodec
    QString params;    // the encoder options, used as they stand
    QString extension; // shown in cmbOutFormat; the output file's extension
    QString category;  // shown in cmbCategory
};

// One codec of codecs.xml, offered in the custom lists.
struct Codec
{
    QString name;        // what the encoder is told
    QString description; // what the lists show
    QString type;        // "video codec", "audio codec" or "general"
};

// The two tables the format choices are made from. Filled once at start.
struct FormatCatalog
{
    QVector<Preset> Presets;
    QVector<Codec> Codecs;
    int PresetCount() const { return int(Presets.size()); }
    int CodecCount() const { return int(Codecs.size()); }
};

namespace catalog {

// What a scan of one catalog text found. On failure the records read before
// it are kept, but the last, unfinished one is not counted.
struct ScanResult
{
    bool ok = true;
    bool empty = false; // nothing but spaces: nothing read, nothing to report
    QString error;      // the failure's description
};

// The line scanners. They need CR LF line ends and one field per line; they
// are not XML parsers, and the catalogs we ship are written for them.
ScanResult scanPresets(const QString &content, QVector<Preset> *presets);
ScanResult scanCodecs(const QString &content, QVector<Codec> *codecs);

// Reads a whole catalog file as text in the system's encoding (the ANSI code
// page on Windows, UTF-8 on Linux). A byte order mark is kept as a character,
// so it is seen in front of the header.
bool readCatalogText(const QString &path, QString *text, QString *error);

// The data folder, where the catalogs are looked for (see DataPaths.h).
QString applicationFolder();
QString presetsFilePath();
QString codecsFilePath();

} // namespace catalog

// Reads presets.xml (default: from the application folder) into
// catalog.Presets, adds the categories to state.cmbCategory and selects its
// first entry, which runs the preset cascade. Failures are reported as
// "Error Occured while Loading Presets." + CR LF + description (plain kind);
// the list is then left as it was. Returns false on failure.
bool LoadPresets(FormatCatalog &catalog, FormatState &state, const QString &path = catalog::presetsFilePath());

// Reads codecs.xml into catalog.Codecs, refills cmbCVCodec and cmbCACodec and
// selects the first entry of each. Failures are reported as
// "Error Occured while Loading Codecs." + CR LF + description (plain kind).
bool LoadCodecs(FormatCatalog &catalog, FormatState &state, const QString &path = catalog::codecsFilePath());
