// A command-line run's report: each file's line, the journal, what a rerun skips, the summary.
#include "CliRun.h"

#include "CliDryRun.h"
#include "CliJournal.h"
#include "CliOutput.h"
#include "FolderWatch.h"
#include "LineEscape.h"
#include "PathUtil.h"
#include "ReportStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

// Turns one entry into its tab-separated report line and sets both flags for the exit status. A
// skipped entry leaves complete and failed both false, so it counts neither way; the two are never
// true together.
QByteArray CliRun::reportLine(const Entry &given, bool *complete, bool *failed) const
{
    const Entry e = resolved(given);
    // The starting value also covers an entry still Waiting, as after an interrupt: no branch
    // below matches it, so it is reported as refused and counts as failed.
    QString status = reportStatus(ReportStanding::Refused);
    QString output;
    *complete = false;
    const bool skip = skipped(e);
    if (e.state == EntryState::Done) {
        // Converted by an earlier run: as good as Complete for the exit status.
        status = reportStatus(ReportStanding::Done);
        output = e.output;
        *complete = true;
    } else if (skip) {
        status = reportStatus(ReportStanding::Skipped);
    } else if (e.state == EntryState::Added) {
        const int row = m_list.findRow(e.source);
        *complete = row >= 0 && m_list.row(row).State == RowState::Complete;
        status = reportStatus(ReportStanding::Row, &m_list, row);
        // An output is named only while it exists on disk; a Complete file whose output has gone
        // keeps its status with an empty last field.
        if (*complete && pathExists(e.output))
            output = e.output;
    }
    *failed = !*complete && !skip;
    return (status + QLatin1Char('\t') + escapeLineField(e.source) + QLatin1Char('\t') + escapeLineField(output)
            + QLatin1Char('\n'))
        .toLocal8Bit();
}

// Used by a watch as each outcome becomes known. The printed mark keeps report() from writing the
// line a second time.
void CliRun::printLine(Entry &e)
{
    bool complete = false, failed = false;
    const QByteArray line = reportLine(e, &complete, &failed);
    e.printed = true;
    m_anyFailed = m_anyFailed || failed;
    m_progress.endLine();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    flushReport();
}

void CliRun::report(int exitStatus)
{
    // An interrupt and the end of a batch can both lead here; only the first call reports.
    if (m_reported)
        return;
    m_reported = true;
    // Why a copy or a link is Skipped.
    for (const Entry &e : std::as_const(m_entries)) {
        // Resolved first, so that a copy of a refused file is not announced as Skipped when its
        // line says otherwise.
        if (resolved(e).state == EntryState::Duplicate) {
            m_progress.endLine();
            std::fprintf(stderr, "kestrovid-cli: %s\n",
                         qPrintable(QCoreApplication::translate("kestrovid-cli", "%1 is given more than once: the copy is Skipped")
                                        .arg(QDir::toNativeSeparators(e.source))));
        } else if (e.state == EntryState::LeftOut) {
            m_progress.endLine();
            std::fprintf(stderr, "kestrovid-cli: %s\n", qPrintable(e.why));
        }
    }
    std::fflush(stderr);
    if (m_dryRun) {
        QVector<DryRunFile> files;
        for (const Entry &given : std::as_const(m_entries)) {
            const Entry e = resolved(given);
            files.append({e.source, e.state == EntryState::Added, skipped(e),
                          e.state == EntryState::Done ? e.output : QString()});
        }
        printDryRun(files, m_list, m_folder, conversionOptions().extension);
        finish(exitStatus);
        return;
    }
    if (m_feedback.hasSummary())
        m_progress.summary(m_feedback.cliSummary());
    // 0 needs at least one Complete and nothing else but Skipped.
    bool anyComplete = false;
    bool anyFailed = m_anyFailed;
    for (const Entry &e : std::as_const(m_entries)) {
        bool complete = false, failed = false;
        const QByteArray line = reportLine(e, &complete, &failed);
        anyComplete = anyComplete || complete;
        anyFailed = anyFailed || failed;
        // Lines already printed are still built above, because their flags count towards the exit
        // status.
        if (!e.printed)
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    flushReport();
    // A watch replaces the 130 of its interrupt. Otherwise only a 0 is revised: one Complete and
    // one Skipped stay 0, Skipped files alone give 1, and an empty share keeps 0.
    if (m_watch) // stopped by a signal: a watch's normal end
        exitStatus = anyFailed ? 1 : 0;
    else if (exitStatus == 0 && (!anyComplete || anyFailed) && !m_emptyShare)
        exitStatus = 1;
    finish(exitStatus);
}

// Connects before asking the helpers to end, so that an answer given at once is not missed.
void CliRun::finish(int exitStatus)
{
    // Nothing of the run's own outlives it: the probe helpers are told to
    // quit, and the end waits for them.
    connect(m_adder, &FileAdder::helpersEnded, this, [this, exitStatus] { Q_EMIT done(exitStatus); },
            Qt::SingleShotConnection);
    m_adder->endHelpers();
}

void CliRun::journal(const QString &status, const QString &source, const QString &output)
{
    if (!m_journal)
        return;
    QString error;
    // The append comes first in the condition, so later lines are still tried after a failure;
    // only the message is limited to one.
    if (m_journal->append(status, source, output, &error) || m_journalFailed)
        return;
    m_journalFailed = true;
    m_progress.endLine();
    std::fprintf(stderr, "kestrovid-cli: %s\n",
                 qPrintable(QCoreApplication::translate("kestrovid-cli", "cannot write the journal %1: %2")
                                .arg(m_journal->path(), error)));
    std::fflush(stderr);
}

bool CliRun::anyDone() const
{
    for (const Entry &e : m_entries)
        if (e.state == EntryState::Done)
            return true;
    return false;
}

// Works on a copy and leaves m_entries as it is. One step is enough, since original always points
// at a first copy, never at another duplicate.
CliRun::Entry CliRun::resolved(const Entry &e) const
{
    if (e.state != EntryState::Duplicate)
        return e;
    const Entry &first = m_entries.at(e.original);
    // Any other state of the first copy, Waiting included, makes this one refused.
    if (first.state == EntryState::Added || first.state == EntryState::Done)
        return e;
    Entry refused = e;
    refused.state = EntryState::Refused;
    // inFolder stays the copy's own: if a folder's non-video file is also named directly, the
    // folder entry is skipped but the named one fails the run.
    refused.notVideo = first.notVideo;
    return refused;
}

// Expects an entry that went through resolved(); a raw duplicate of a refused file would pass as
// skipped here.
bool CliRun::skipped(const Entry &e) const
{
    // Found in a folder, a file that is no video the encoder can read, of
    // whatever type, is passed over; one named on the command line is news.
    if (e.state == EntryState::Duplicate || e.state == EntryState::LeftOut)
        return true;
    if (!e.inFolder)
        return false;
    if (e.state == EntryState::Refused)
        return e.notVideo;
    if (e.state != EntryState::Added)
        return false;
    // A file can be in the list and still be Unsupported, so being Added does not settle it.
    const int row = m_list.findRow(e.source);
    return row >= 0 && m_list.row(row).State == RowState::Unsupported;
}
