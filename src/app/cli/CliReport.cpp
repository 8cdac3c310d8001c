// Merges the journal folders of a batch spread over machines into one report.
#include "CliReport.h"

#include "CliJournal.h"
#include "CliOutput.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "LineEscape.h"
#include "ReportStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// Reads path lists, opens and merges the journals of a folder, and prints the one report they add
// up to. Journal lines become ReportLine values through CliJournal's parser, readJournals folds
// them into one entry per source, and printJournalReport adds the sources that only a share list
// names. Those lists come from writeShareList, so a shard that left none has files the report
// cannot know, and the result is then a failure. In the report a Complete line counts only while
// its output exists.
bool parseReportLine(const QString &text, ReportLine *line)
{
    return CliJournal::parseLine(text.toUtf8(), &line->status, &line->source, &line->output);
}

// The words of the journals' lines: the list's own for rows.
const QString kComplete = FileListModel::statusText(RowState::Complete);
// Stands for a source without a valid outcome: listed but in no journal, or Complete with its
// output gone.
const QString kMissing = FileListModel::statusText(RowState::Waiting);

// The whole lines of a file: a last line without its end is still being
// written by someone and is left out.
QStringList wholeLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = f.readAll();
    // Without any newline this is -1, and the truncation leaves nothing. For "a\nb" it is 1, and
    // "a\n" is kept.
    const int end = data.lastIndexOf('\n');
    data.truncate(end + 1);
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1); // an escaped field never holds a bare CR
    return lines;
}

// Turns "shard-1-of-3.journal" into "shard-1-of-3.sources", a name that sharesWithoutList
// recognises. A path without the suffix keeps its whole name in front of ".sources".
QString shareListPath(const QString &journalPath)
{
    QString base = journalPath;
    if (base.endsWith(QLatin1String(".journal")))
        base.chop(int(qstrlen(".journal")));
    return base + QStringLiteral(".sources");
}

// The output is looked up now and from this machine, so the nodes must see the shared folder under
// the same path.
bool completeLine(const ReportLine &line)
{
    return line.status == kComplete && !line.output.isEmpty() && QFileInfo::exists(line.output);
}

// Shards that keep a journal or a list in the folder, and the ones of the
// same split that keep no list: their files are unknown here.
QStringList sharesWithoutList(const QDir &dir)
{
    // The anchors keep out names with something added, such as "shard-1-of-3.journal.bak".
    static const QRegularExpression name(QStringLiteral("^shard-([0-9]+)-of-([0-9]+)\\.(journal|sources)$"));
    QHash<int, QSet<int>> listed; // N -> K with a list
    QSet<int> splits;
    for (const QString &entry : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(2).toInt();
        // Either kind of file makes the split known, but only a list makes its shard known. A lone
        // shard-1-of-3.journal therefore reports all three shards of 3.
        splits.insert(n);
        if (m.captured(3) == QLatin1String("sources"))
            listed[n].insert(m.captured(1).toInt());
    }
    QList<int> sorted(splits.begin(), splits.end());
    std::sort(sorted.begin(), sorted.end());
    // Lists for 1 and 3 of 3 leave "2 of 3". The cap on k bounds the loop when a file name carries
    // a huge N.
    QStringList missing;
    for (const int n : std::as_const(sorted))
        for (int k = 1; k <= n && k <= 100000; ++k)
            if (!listed.value(n).contains(k))
                missing << QStringLiteral("%1 of %2").arg(k).arg(n);
    return missing;
}

} // namespace

// Appends to *paths, so the lines before a bad one are already in it when this returns false.
// Unlike a journal, a last line without a newline counts.
bool readPathList(const QString &file, QStringList *paths, QString *error)
{
    QFile f;
    const bool standardInput = file == QLatin1String("-");
    const bool opened = standardInput ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QCoreApplication::translate("kestrovid-cli", "cannot read the list %1: %2").arg(file, f.errorString());
        return false;
    }
    const QByteArray data = f.readAll();
    // Empty parts are kept so that the number in the error message is the line's real position in
    // the file.
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    int number = 0;
    for (QString line : lines) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString path;
        bool ok = false;
        // An escaped path holds no bare tab, so a tab marks a whole report line, of which only the
        // source is used.
        if (line.contains(QLatin1Char('\t'))) {
            ReportLine r;
            ok = parseReportLine(line, &r);
            path = r.source;
        } else {
            ok = unescapeLineField(line, &path);
        }
        if (!ok) {
            *error = QCoreApplication::translate("kestrovid-cli", "%1, line %2: not a path as a report writes it (a lone backslash, or an "
                                    "unknown escape)")
                         .arg(standardInput ? QCoreApplication::translate("kestrovid-cli", "standard input") : file)
                         .arg(number);
            return false;
        }
        *paths << path;
    }
    return true;
}

// Journals are read in name order and lines in file order; the later line for a source wins, with
// the one exception below.
QHash<QString, ReportLine> readJournals(const QString &folder)
{
    QHash<QString, ReportLine> merged;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        for (const QString &text : wholeLines(dir.filePath(name))) {
            ReportLine line;
            if (!parseReportLine(text, &line))
                continue;
            // Complete is not replaced by another status: Error in one journal and Complete in
            // another give Complete in either order.
            const auto it = merged.constFind(line.source);
            if (it != merged.constEnd() && it->status == kComplete && line.status != kComplete)
                continue;
            merged.insert(line.source, line);
        }
    }
    return merged;
}

// Judged by the text alone, so the folder need not exist yet.
bool isJournalFolder(const QString &value)
{
    return value.endsWith(QLatin1Char('/')) || value.endsWith(QDir::separator());
}

bool openJournalFolder(CliJournal *journal, const QString &folder, const Shard &shard, bool readOnly, QString *error)
{
    const QDir dir(folder);
    // Comes before the listing because open creates a missing folder, unless it is read only.
    if (!journal->open(dir.filePath(shard.journalName()), error, readOnly))
        return false;
    for (const QString &name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        // Its own lines were already read by open.
        if (name == shard.journalName())
            continue;
        if (!journal->addDoneFrom(dir.filePath(name), error)) {
            *error = QStringLiteral("%1: %2").arg(dir.filePath(name), *error);
            return false;
        }
    }
    return true;
}

bool writeShareList(const QString &journalPath, const QStringList &sources, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so another node reads
    // the former list or the whole new one. After a short write commit is not reached and the
    // former list stays.
    QSaveFile f(shareListPath(journalPath));
    if (!f.open(QIODevice::WriteOnly)) {
        *error = f.errorString();
        return false;
    }
    QByteArray data;
    for (const QString &s : sources)
        data += escapeLineField(s).toUtf8() + '\n';
    if (f.write(data) != data.size() || !f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

QString groupedCount(qint64 count)
{
    QString digits = QString::number(qAbs(count));
    // Goes from the right, so the positions still to come do not shift: 1234567 gets a comma at 4,
    // then at 1, and becomes 1,234,567. The sign is added afterwards, or -100 would be grouped as
    // if it had four digits.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return count < 0 ? QLatin1Char('-') + digits : digits;
}

// Only the report lines or paths go to standard output, so the result of --missing can be fed
// straight to --from-list; messages and the summary go to standard error.
int printJournalReport(const QString &folder, bool missingOnly, bool quiet)
{
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "kestrovid-cli: %s is no journal folder\n", qPrintable(folder));
        return 1;
    }
    const QHash<QString, ReportLine> finished = readJournals(folder);
    // Every source a shard listed, and every one a journal names.
    QHash<QString, ReportLine> all = finished;
    // A listed source is added only when no journal names it, so a known outcome is never replaced
    // by Waiting.
    for (const QString &name : dir.entryList({QStringLiteral("*.sources")}, QDir::Files, QDir::Name))
        for (const QString &text : wholeLines(dir.filePath(name))) {
            QString source;
            if (unescapeLineField(text, &source) && !source.isEmpty() && !all.contains(source))
                all.insert(source, ReportLine{kMissing, source, QString()});
        }
    QStringList sources = all.keys();
    std::sort(sources.begin(), sources.end(), naturalLess);

    QMap<QString, qint64> counts;
    // A folder that names no source at all does not count as finished.
    bool allComplete = !sources.isEmpty();
    for (const QString &source : std::as_const(sources)) {
        ReportLine line = all.value(source);
        if (line.status == kComplete && !completeLine(line))
            line = ReportLine{kMissing, source, QString()}; // its output is gone: convert it again
        const bool complete = line.status == kComplete;
        const bool skipped = line.status == reportStatus(ReportStanding::Skipped);
        // Skipped counts as settled: it neither fails the report nor appears among the missing,
        // while Error, Cancelled and Waiting do both.
        if (!complete && !skipped)
            allComplete = false;
        ++counts[line.status];
        if (missingOnly) {
            if (!complete && !skipped)
                std::printf("%s\n", qPrintable(escapeLineField(source)));
        } else {
            std::printf("%s\t%s\t%s\n", qPrintable(line.status), qPrintable(escapeLineField(source)),
                        qPrintable(escapeLineField(line.output)));
        }
    }
    // Flushed before anything goes to standard error, so that on a shared terminal the summary
    // follows the lines.
    flushReport();

    const QStringList unlisted = sharesWithoutList(dir);
    if (!unlisted.isEmpty()) {
        allComplete = false;
        std::fprintf(stderr, "kestrovid-cli: no list of shard %s in %s: the files of %s are not known here; run it again (it skips what is done)\n",
                     qPrintable(unlisted.join(QStringLiteral(", "))), qPrintable(folder),
                     unlisted.size() == 1 ? "that shard" : "those shards");
    }
    if (!quiet) {
        // Complete is shown even at 0, as in "0 Complete, 2 Error". Error and Cancelled follow
        // when present, then the other statuses in the map's sorted order.
        QStringList parts{groupedCount(counts.value(kComplete)) + QLatin1Char(' ') + kComplete};
        for (const RowState state : {RowState::Error, RowState::Cancelled}) {
            const QString status = FileListModel::statusText(state);
            if (counts.value(status) > 0)
                parts << groupedCount(counts.value(status)) + QLatin1Char(' ') + status;
        }
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.key() != kComplete && it.key() != FileListModel::statusText(RowState::Error)
                && it.key() != FileListModel::statusText(RowState::Cancelled))
                parts << groupedCount(it.value()) + QLatin1Char(' ') + it.key();
        std::fprintf(stderr, "%s\n", qPrintable(parts.join(QStringLiteral(", "))));
    }
    return allComplete ? 0 : 1;
}
