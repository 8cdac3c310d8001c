// Loads presets.xml and codecs.xml into the catalog.
#include "FormatCatalog.h"

#include "DataPaths.h"
#include "FormatState.h"
#include "Messages.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <functional>

namespace catalog {

namespace {

// Line indexes are 16-bit: a catalog with more lines is refused.
constexpr int MaxLineIndex = 32767;

const QString Header = QStringLiteral("<?xml version=\"1.0\"?>");

// The layout of one kind of record.
struct RecordLayout
{
    QString root;        // "presets" / "codecs"
    bool trimRootLines;  // codecs.xml accepts indented header and root lines
    int fieldLines;      // 4 / 3
    QStringList fields;  // the field names, in lower case
};

// One field line: "<name>value</name>". Known names store their value in
// *values (same order as layout.fields); other names are ignored. Returns
// false with a description when the line cannot be read.
bool readFieldLine(const QString &line, int lineNo, const RecordLayout &layout, QStringList *values,
                   QString *error)
{
    const int lt = int(line.indexOf(QLatin1Char('<')));
    const int gt = int(line.indexOf(QLatin1Char('>')));
    const int nameLength = gt - lt - 1;
    if (nameLength < 0) {
        *error = QCoreApplication::translate("Messages", "Line %1 should hold a field but has no \">\" after its \"<\": %2").arg(lineNo).arg(line);
        return false;
    }
    const QString name = line.mid(lt + 1, nameLength);
    const int field = int(layout.fields.indexOf(name));
    if (field < 0)
        return true; // not one of ours (a closing line read as a field, say)
    const int close = int(line.indexOf(QStringLiteral("</") + name, 0, Qt::CaseInsensitive));
    const int valueStart = lt + nameLength + 2;
    if (close < 0 || close < valueStart) {
        *error = QCoreApplication::translate("Messages", "Line %1 has no closing tag </%2>: %3").arg(lineNo).arg(name, line);
        return false;
    }
    (*values)[field] = line.mid(valueStart, close - valueStart);
    return true;
}

// The scanner shared by both catalogs. `keyField` is the field whose being
// non-empty makes the next record take a new slot. Records are delivered as
// value lists through `records`; the count rules are applied here.
ScanResult scan(const QString &content, const RecordLayout &layout, int keyField, QVector<QStringList> *records)
{
    ScanResult result;
    records->clear();
    if (trimSpaces(content).isEmpty()) {
        result.empty = true;
        return result;
    }
    const QStringList lines = content.split(QStringLiteral("\r\n"));
    const int n = int(lines.size());
    const QString openRoot = QLatin1Char('<') + layout.root + QLatin1Char('>');
    const QString closeRoot = QStringLiteral("</") + layout.root + QLatin1Char('>');
    auto ignored = [&](const QString &line) {
        if (line.isEmpty())
            return true;
        const QString t = layout.trimRootLines ? trimSpaces(line) : line;
        return t == Header || t == openRoot || t == closeRoot;
    };

    QVector<QStringList> table{QStringList(layout.fields.size(), QString())};
    auto fail = [&](const QString &error) {
        table.removeLast(); // the unfinished slot is never counted
        *records = table;
        result.ok = false;
        result.error = error;
        return result;
    };
    auto tooLong = [&] {
        return fail(QCoreApplication::translate("Messages", "The file has more than %1 lines.").arg(MaxLineIndex));
    };

    int i = 0;
    while (i < n) {
        const QString &line = lines.at(i);
        if (ignored(line) || line.contains(QStringLiteral("</"))) {
            if (++i > MaxLineIndex)
                return tooLong();
            continue;
        }
        // This line opens a record. A slot whose key field is still empty is
        // taken again by the next record.
        if (!table.last().at(keyField).isEmpty())
            table.append(QStringList(layout.fields.size(), QString()));
        for (int k = 1; k <= layout.fieldLines; ++k) {
            const int at = i + k;
            if (at > MaxLineIndex)
                return tooLong();
            if (at >= n)
                return fail(QCoreApplication::translate("Messages", "The record that starts on line %1 is cut off by the end of the file.")
                                .arg(i + 1));
            QString error;
            if (!readFieldLine(lines.at(at), at + 1, layout, &table.last(), &error))
                return fail(error);
        }
        // The line after the fields closes the record, whatever it holds.
        i += layout.fieldLines + 2;
        if (i > MaxLineIndex)
            return tooLong();
    }
    // The last slot counts even when its key field is empty.
    *records = table;
    return result;
}

const RecordLayout &presetLayout()
{
    static const RecordLayout layout{QStringLiteral("presets"), false, 4,
                                     {QStringLiteral("label"), QStringLiteral("params"), QStringLiteral("extension"),
                                      QStringLiteral("category")}};
    return layout;
}

const RecordLayout &codecLayout()
{
    static const RecordLayout layout{QStringLiteral("codecs"), true, 3,
                                     {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("type")}};
    return layout;
}

} // namespace

ScanResult scanPresets(const QString &content, QVector<Preset> *presets)
{
    QVector<QStringList> records;
    const ScanResult result = scan(content, presetLayout(), 3, &records);
    presets->clear();
    for (const QStringList &r : std::as_const(records))
        presets->append(Preset{r.at(0), r.at(1), r.at(2), r.at(3)});
    return result;
}

ScanResult scanCodecs(const QString &content, QVector<Codec> *codecs)
{
    QVector<QStringList> records;
    const ScanResult result = scan(content, codecLayout(), 1, &records);
    codecs->clear();
    for (const QStringList &r : std::as_const(records))
        codecs->append(Codec{r.at(0), r.at(1), r.at(2)});
    return result;
}

bool readCatalogText(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        *error = QCoreApplication::translate("Messages", "File not found: ") + QDir::toNativeSeparators(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("Messages", "The file %1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QCoreApplication::translate("Messages", "The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (bytes.isEmpty()) {
        // A file of no bytes cannot be read as text at all; one of blanks only
        // reads, and the scanner calls it empty.
        *error = QCoreApplication::translate("Messages", "Input past end of file: %1 is empty.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    *text = decoder(bytes);
    return true;
}

QString applicationFolder()
{
    return datapaths::dataFolder();
}

QString presetsFilePath()
{
    return QDir(applicationFolder()).filePath(QStringLiteral("presets.xml"));
}

QString codecsFilePath()
{
    return QDir(applicationFolder()).filePath(QStringLiteral("codecs.xml"));
}

} // namespace catalog

bool LoadPresets(FormatCatalog &cat, FormatState &state, const QString &path)
{
    auto report = [](const QString &description) {
        showMessage(MessageKind::Plain, QCoreApplication::translate("Messages", "Error Occured while Loading Presets.\r\n") + description);
        return false;
    };
    QString text;
    QString error;
    if (!catalog::readCatalogText(path, &text, &error))
        return report(error);
    const catalog::ScanResult scanned = catalog::scanPresets(text, &cat.Presets);
    if (scanned.empty)
        return true;
    if (!scanned.ok)
        return report(scanned.error);
    for (const Preset &p : std::as_const(cat.Presets))
        state.cmbCategory.addUnique(p.category);
    selectCategory(state, cat.Presets, state.cmbCategory.count() > 0 ? 0 : -1);
    return true;
}

bool LoadCodecs(FormatCatalog &cat, FormatState &state, const QString &path)
{
    auto report = [](const QString &description) {
        showMessage(MessageKind::Plain, QCoreApplication::translate("Messages", "Error Occured while Loading Codecs.\r\n") + description);
        return false;
    };
    QString text;
    QString error;
    if (!catalog::readCatalogText(path, &text, &error))
        return report(error);
    const catalog::ScanResult scanned = catalog::scanCodecs(text, &cat.Codecs);
    if (scanned.empty)
        return true;
    if (!scanned.ok)
        return report(scanned.error);
    state.cmbCVCodec.clear();
    state.cmbCACodec.clear();
    for (const Codec &c : std::as_const(cat.Codecs)) {
        const bool video = c.type == QLatin1String("video codec");
        const bool audio = c.type == QLatin1String("audio codec");
        const bool general = c.type == QLatin1String("general");
        if (video || general)
            state.cmbCVCodec.entries << c.description;
        if (audio || general)
            state.cmbCACodec.entries << c.description;
    }
    if (!state.cmbCVCodec.select(0))
        return report(QCoreApplication::translate("Messages", "The catalog holds no video codec."));
    if (!state.cmbCACodec.select(0))
        return report(QCoreApplication::translate("Messages", "The catalog holds no audio codec."));
    return true;
}
