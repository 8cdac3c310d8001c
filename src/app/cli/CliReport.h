#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Journal folders of a batch spread over machines: each shard appends the
// report line of every finished file to its journal
// ("shard-K-of-N.journal") and keeps the list of its share beside it
// ("shard-K-of-N.sources"), so that a merged view knows what no shard finished.

// STATUS<TAB>SOURCE<TAB>OUTPUT with the fields' escapes undone.
struct ReportLine
{
    QString status;
    QString source;
    QString output;
};
// False for a line that is not a report line (fewer than two fields, a bad escape).
bool parseReportLine(const QString &line, ReportLine *out);

// The paths of a list, one a line: escaped as report fields are, or whole
// report lines (their SOURCE is taken). Empty lines are left out. "-" reads
// standard input. False with a description when it cannot be read.
bool readPathList(const QString &file, QStringList *paths, QString *error);

// The finished files of every journal in the folder, by source: a Complete
// line wins over any other, otherwise the last line read counts. Only whole
// lines count: a line still being written by a running shard is left out.
QHash<QString, ReportLine> readJournals(const QString &folder);

// Writes the share's sources atomically as "<journal base>.sources".
bool writeShareList(const QString &journalPath, const QStringList &sources, QString *error);

// --report DIR: the merged lines in name order on standard output and the
// summary on standard error ("49,870 Complete, 112 Error, 18 Cancelled");
// a listed source no journal finished is reported "Waiting Conversion".
// missingOnly: only the sources not Complete, one escaped path a line.
// Returns the exit status: 0 only when every file is Complete (Skipped
// aside, at least one).
int printJournalReport(const QString &folder, bool missingOnly, bool quiet);

// "49,870": a count with its thousands grouped, the same in every language.
QString groupedCount(qint64 count);
