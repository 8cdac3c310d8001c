#pragma once

#include "CliShard.h"

class CliJournal;

#include <QHash>
#include <QString>
#include <QStringList>

// Journal folders of a batch spread over machines: each shard appends the
// report line of every finished file to its journal
// ("shard-K-of-N.journal") and keeps the list of its share beside it
// ("shard-K-of-N.sources"), so that a merged view knows what no shard finished.

struct ReportLine
{
    QString status;
    QString source;
    QString output;
};

// The paths of a list, one a line: escaped as report fields are, or whole
// report lines (their SOURCE is taken). Empty lines are left out. "-" reads
// standard input. False with a description when it cannot be read.
bool readPathList(const QString &file, QStringList *paths, QString *error);

// The finished files of every journal in the folder, by source: a Complete
// line wins over any other, otherwise the last line read counts. Only whole
// lines count: a line still being written by a running shard is left out.
QHash<QString, ReportLine> readJournals(const QString &folder);

// Whether --journal names a journal folder: a path that ends in a
// separator ("DIR/"); an existing folder named without one is refused as a
// journal file, as ever.
bool isJournalFolder(const QString &value);
// Opens the shard's journal in the folder ("shard-K-of-N.journal", created
// with the folder when missing) and counts as done what any other journal
// in the folder says is Complete. readOnly: creates nothing (--dry-run).
bool openJournalFolder(CliJournal *journal, const QString &folder, const Shard &shard, bool readOnly, QString *error);
// Writes the share's sources atomically beside its journal, as
// "<journal base>.sources".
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
