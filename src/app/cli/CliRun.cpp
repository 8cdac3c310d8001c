// Runs one command-line batch: adds the paths, converts them and shows their progress.
#include "CliRun.h"

#include "CliJournal.h"
#include "CliOutput.h"
#include "FileAdder.h"
#include "FolderWatch.h"
#include "FolderListing.h"
#include "PathUtil.h"
#include "Settings.h"
#include "Messages.h"
#include "MuxerName.h"
#include "Parameters.h"
#include "ReportStatus.h"
#include "ShownText.h"
#include "SourceFile.h"
#include "TrackMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <cstdio>

CliRun::CliRun(const FormatCatalog &catalog, const FormatState &format, const OutputFolderChoice &folder,
               ProgressOutput &progress, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_catalog(catalog)
    , m_format(format)
    , m_batch(&m_list)
    , m_progress(progress)
{
    m_adder = new FileAdder(&m_list, this);
    m_adder->setEncoderMissingShown(false); // every conversion's Error says it
    // No view repaints here: each file is in the list as soon as it is read
    // (the first encoders start once the last file is in).
    m_adder->setFlushInterval(0);
    connect(m_adder, &FileAdder::fileRefused, this, [this](const QString &path, FileAdder::Refusal why) {
        // The files of one choice are answered in their order: the reason is
        // the first waiting copy's. (A repeated path is refused as listed,
        // which is no video question, whichever copy gets it.)
        for (Entry &e : m_entries)
            if (e.state == EntryState::Waiting && e.source == path && !e.reasonKnown) {
                e.reasonKnown = true;
                e.notVideo = why == FileAdder::Refusal::NotReadable || why == FileAdder::Refusal::ExcludedType;
                return;
            }
    });
    connect(m_adder, &FileAdder::fileDone, this, &CliRun::onFileDone);
    connect(m_adder, &FileAdder::busyChanged, this, [this](bool busy) {
        if (!busy)
            QTimer::singleShot(0, this, &CliRun::onAddingIdle);
    });

    m_batch.setOutputFolder(folder.sameFolder, folder.otherFolder);
    m_batch.setOptionsProvider([this] { return conversionOptions(); });
    connect(&m_batch, &BatchConverter::fileStarted, this, [this](int row, const QString &source, const QString &out) {
        Q_UNUSED(row);
        m_startNumber.insert(source, ++m_filesStarted);
        m_lastQuarter.remove(source);
        for (Entry &e : m_entries)
            if (e.state == EntryState::Added && e.source == source && e.output.isEmpty()) {
                e.output = out;
                break;
            }
    });
    connect(&m_list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                if (from.column() > FileListModel::ColStatus || to.column() < FileListModel::ColStatus
                    || !m_batch.isConverting())
                    return;
                for (int row = from.row(); row <= to.row(); ++row)
                    if (m_batch.isRunning(row))
                        onStatusChanged(row);
            });
    connect(&m_batch, &BatchConverter::fileFinished, this, [this](int row, RowState state, const QString &out) {
        if (row < 0)
            return;
        const FileRow &r = m_list.row(row);
        for (Entry &e : m_entries)
            if (e.state == EntryState::Added && e.source == r.FilePath && !out.isEmpty())
                e.output = out; // the name it was saved under
        const bool saved = state == RowState::Complete && !out.isEmpty() && QFileInfo::exists(out);
        journal(reportStatus(ReportStanding::Row, &m_list, row), r.FilePath, saved ? out : QString());
        m_progress.line(QStringLiteral("%1: %2").arg(QFileInfo(r.FilePath).fileName(), FileListModel::statusText(state)),
                        true);
        // Tracks the conversion left out follow, indented as a message's details are.
        if (!r.DroppedTracks.isEmpty())
            m_progress.line(QStringLiteral("  ") + droppedTextShown(r.DroppedTracks), true);
        // And the name it got when Windows refused its own.
        if (!r.NameNote.isEmpty())
            m_progress.line(QStringLiteral("  ") + showntext::shown(r.NameNote), true);
        if (m_watch) {
            if (saved)
                m_watch->exclude(out); // an output inside the watched folder is never taken
            for (Entry &e : m_entries)
                if (e.state == EntryState::Added && e.source == r.FilePath && !e.printed)
                    printLine(e);
        }
    });
    connect(&m_batch, &BatchConverter::finished, this, &CliRun::onBatchFinished);
}

BatchConversionOptions CliRun::conversionOptions() const
{
    const ::ConversionOptions built = GetParamaters(m_format, m_catalog);
    BatchConversionOptions o;
    o.parametersText = built.text;
    o.parameterArguments = built.arguments;
    o.extension = built.extension.isEmpty() ? OutputExtension(m_format) : built.extension;
    o.failure = conversionOptionsFailure(built);
    return o;
}

void CliRun::start(const QStringList &paths)
{
    // Each PATH is a file, or a folder whose plain files are added the way
    // the window's "Add Folder..." adds them.
    QStringList files;
    QHash<QString, int> taken; // source -> its first entry
    int listed = 0; // before the share is taken
    // A source the journal says is converted keeps its entry, for the report, but is not added.
    // So does a file given again: it is added once.
    auto take = [&](const QString &path, bool inFolder) {
        Entry e{normalizePath(path), EntryState::Waiting, QString(), inFolder};
        if (const auto first = taken.constFind(e.source); first != taken.constEnd()) {
            e.state = EntryState::Duplicate;
            e.original = *first;
            m_entries.append(e);
            return;
        }
        taken.insert(e.source, int(m_entries.size()));
        if (m_journal) {
            e.output = m_journal->doneOutput(e.source);
            if (!e.output.isEmpty())
                e.state = EntryState::Done;
        }
        m_entries.append(e);
        if (e.state == EntryState::Waiting)
            files << path;
    };
    for (const QString &given : paths) {
        ++listed;
        const QString absolute = QFileInfo(given).absoluteFilePath();
        if (sourcefile::status(given).kind == sourcefile::Kind::Folder) {
            QStringList links;
            const QStringList names = listFolderFiles(absolute, FolderListingOptions{m_recursive}, &links);
            if (names.isEmpty()) {
                const QString problem = folderReadProblem(absolute);
                showMessage(MessageKind::Exclamation, problem.isEmpty() ? QCoreApplication::translate(
                                                                              "Messages", "Selected Folder is empty.")
                                                                        : problem);
            }
            listed += int(names.size()) - 1;
            for (const QString &name : names)
                if (m_shard.takes(QDir::fromNativeSeparators(name))) // the same key on every platform
                    take(joinFolderAndName(QDir::toNativeSeparators(absolute), name), true);
            // A link out of the folder is reported Skipped, with where it leads.
            for (const QString &link : std::as_const(links))
                if (m_shard.takes(QDir::fromNativeSeparators(link))) {
                    Entry e{joinFolderAndName(QDir::toNativeSeparators(absolute), link), EntryState::LeftOut,
                            QString(), true};
                    e.why = leftOutLinkText(e.source);
                    m_entries.append(e);
                }
        } else if (m_shard.takes(normalizePath(QDir::toNativeSeparators(absolute)))) {
            take(QDir::toNativeSeparators(absolute), false);
        }
    }
    if (m_entries.isEmpty() && m_shard.active() && listed > 0) {
        // Another node's share holds every file: nothing to do is no failure.
        m_emptyShare = true;
        if (!m_progress.quiet())
            std::fprintf(stderr, "%s\n",
                         qPrintable(QCoreApplication::translate("kestrovid-cli", "Shard %1 of %2 holds none of the %3 files.")
                                        .arg(m_shard.index)
                                        .arg(m_shard.count)
                                        .arg(listed)));
    }
    if (files.isEmpty()) {
        QTimer::singleShot(0, this, &CliRun::onAddingIdle);
        return;
    }
    m_adder->addChoice(files);
    // The encoders' commands name their muxer: libavformat loads while the
    // probe helpers start (not before: a fork waits while a library loads).
    if (!m_dryRun)
        preloadMuxerNames();
}

QStringList CliRun::sources() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.state != EntryState::Duplicate && e.state != EntryState::LeftOut)
            out << e.source;
    return out;
}

void CliRun::onFileDone(const QString &path, bool added)
{
    // A refusal of a repeated path may come before its first copy is added:
    // give refusals to the last waiting entry of that path, additions to the first.
    if (added) {
        for (Entry &e : m_entries)
            if (e.state == EntryState::Waiting && e.source == path) {
                e.state = EntryState::Added;
                return;
            }
    } else {
        for (int i = int(m_entries.size()) - 1; i >= 0; --i)
            if (m_entries[i].state == EntryState::Waiting && m_entries[i].source == path) {
                m_entries[i].state = EntryState::Refused;
                return;
            }
    }
}

void CliRun::onAddingIdle()
{
    if (m_adder->isBusy() || (m_batchRunning && !m_watch) || m_reported)
        return;
    for (Entry &e : m_entries)
        if (e.state == EntryState::Waiting)
            e.state = m_list.IsFileInList(e.source) ? EntryState::Added : EntryState::Refused;
    if (!m_dryRun)
        for (Entry &given : m_entries)
            if (const Entry e = resolved(given);
                (e.state == EntryState::Refused || e.state == EntryState::LeftOut
                 || (e.state == EntryState::Added && skipped(e)))
                && !given.journaled) {
                given.journaled = true;
                journal(reportStatus(skipped(e) ? ReportStanding::Skipped : ReportStanding::Refused), e.source,
                        QString());
                if (m_watch)
                    printLine(given);
            }
    if (m_watch && !m_interrupted) {
        // Files join a running batch; otherwise a batch starts for them.
        if (!m_batchRunning)
            startBatch();
        return;
    }
    if (m_interrupted) {
        report(130);
        return;
    }
    if (m_dryRun) {
        report(m_list.rowCount() == 0 && !anyDone() && !m_emptyShare ? 1 : 0);
        return;
    }
    startBatch();
}

void CliRun::startBatch()
{
    if (m_watch) {
        bool any = false;
        for (const FileRow &r : m_list.rows())
            any = any || FileListModel::isConvertible(r.State);
        if (!any)
            return; // the watch waits for files
    }
    if (m_list.rowCount() == 0) {
        report(anyDone() || m_emptyShare ? 0 : 1);
        return;
    }
    m_toConvert = 0;
    for (const FileRow &r : m_list.rows())
        m_toConvert += r.State == RowState::Waiting ? 1 : 0;
    m_batchRunning = true;
    if (!m_batch.ConvertBatch(false)) {
        m_batchRunning = false;
        report(1);
    }
}

void CliRun::onStatusChanged(int row)
{
    const FileRow &r = m_list.row(row);
    const QString name = QFileInfo(r.FilePath).fileName();
    const bool isPercent = r.State == RowState::Converting && r.Progress.kind == ConversionProgress::Kind::Percent;
    const int percent = r.Progress.percent;
    const QString counter =
        QStringLiteral("[%1/%2] ").arg(m_startNumber.value(r.FilePath)).arg(qMax(m_toConvert, m_filesStarted));
    // Which way the file goes (segments, or one process and why), once.
    if (!r.EncodeNote.isEmpty() && !m_notesShown.contains(r.FilePath)) {
        m_notesShown.insert(r.FilePath);
        m_progress.line(counter + name + QStringLiteral(": ") + r.EncodeNote, true);
    }
    if (m_progress.live()) {
        m_progress.line(liveLine(), false);
        return;
    }
    // Plain output (a log, a pipe): a line when a file starts and at each quarter.
    if (!isPercent) {
        if (r.State == RowState::Starting)
            m_progress.line(counter + name + QStringLiteral(": ") + m_list.status(row), true);
        return;
    }
    const int quarter = qBound(0, percent, 100) / 25;
    if (quarter > m_lastQuarter.value(r.FilePath, -1) && quarter > 0) {
        m_lastQuarter.insert(r.FilePath, quarter);
        m_progress.line(counter + name + QStringLiteral(": ") + QString::number(quarter * 25) + QLatin1Char('%'), true);
    }
}

QString CliRun::liveLine() const
{
    QStringList files;
    for (const int row : m_batch.runningRows()) {
        if (row < 0)
            continue;
        const FileRow &r = m_list.row(row);
        QString part = QFileInfo(r.FilePath).fileName() + QStringLiteral(": ");
        if (r.State == RowState::Converting && r.Progress.kind == ConversionProgress::Kind::Percent) {
            part += progressCellText(r.Progress.percent, r.Progress.secondsLeft);
            if (r.Progress.speed)
                part += QStringLiteral(", ") + formatSpeed(*r.Progress.speed);
        } else if (r.State == RowState::Paused && r.Progress.kind == ConversionProgress::Kind::Percent) {
            part += QCoreApplication::translate("kestrovid-cli", "paused, %1").arg(progressCellText(r.Progress.percent));
        } else if (r.State == RowState::Paused) {
            part += QCoreApplication::translate("kestrovid-cli", "paused");
        } else {
            part += QCoreApplication::translate("Status", m_list.status(row).toUtf8().constData());
        }
        files << part;
    }
    // The batch's part first, so that it stays when the line is cut.
    QString batch = QStringLiteral("%1/%2").arg(m_feedback.current()).arg(qMax(m_feedback.total(), m_toConvert));
    if (m_feedback.paused())
        batch += QCoreApplication::translate("kestrovid-cli", ", paused");
    else if (const std::optional<double> left = m_feedback.secondsLeft())
        batch += QStringLiteral(", ") + aboutTimeLeft(*left);
    return QLatin1Char('[') + batch + QStringLiteral("] ") + files.join(QStringLiteral(" | "));
}

void CliRun::togglePause()
{
    if (!m_batch.isConverting() || m_batch.isStopRequested())
        return;
    const bool pausing = !m_batch.isPaused();
    if (pausing)
        m_batch.pauseAll();
    else
        m_batch.resumeAll();
    // On a terminal the live line says it; in a log, a line of its own.
    if (m_progress.live())
        m_progress.line(liveLine(), false);
    else
        m_progress.line(pausing ? QCoreApplication::translate("kestrovid-cli", "paused") : QCoreApplication::translate("kestrovid-cli", "resumed"), true);
}

void CliRun::onBatchFinished()
{
    m_batchRunning = false;
    if (m_watch && !m_interrupted) {
        QTimer::singleShot(0, this, &CliRun::onAddingIdle); // files that came meanwhile
        return;
    }
    report(m_interrupted ? 130 : 0);
}

void CliRun::startWatch(const QString &folder)
{
    m_watch = new FolderWatch(this);
    QStringList excluded;
    if (!m_folder.sameFolder && !m_folder.otherFolder.isEmpty())
        excluded << m_folder.otherFolder;
    m_watch->setExcludedFolders(excluded);
    if (m_journal)
        for (const QString &output : m_journal->doneOutputs())
            m_watch->exclude(output);
    bool ok = false;
    const int stable = qEnvironmentVariableIntValue("KESTROVID_WATCH_STABLE_MS", &ok);
    if (ok && stable >= 0)
        m_watch->setStableMs(stable);
    connect(m_watch, &FolderWatch::fileReady, this, &CliRun::onWatched);
    connect(m_watch, &FolderWatch::folderPresenceChanged, this, [this](bool present) {
        m_progress.line(present ? QStringLiteral("Watching %1 again").arg(m_watch->folder())
                                : QStringLiteral("The watched folder %1 is gone; waiting for it").arg(m_watch->folder()),
                        true);
    });
    // The files there now are taken too: with a journal, a restart goes on
    // where the last run ended.
    m_watch->start(folder, m_recursive, true);
    m_progress.line(QStringLiteral("Watching %1").arg(m_watch->folder()), true);
}

void CliRun::onWatched(const QString &path)
{
    if (m_reported || m_interrupted)
        return;
    const QString source = normalizePath(path);
    for (const Entry &e : std::as_const(m_entries))
        if (e.source == source)
            return; // taken once
    Entry e{source, EntryState::Waiting, QString(), true};
    if (m_journal) {
        e.output = m_journal->doneOutput(source);
        if (!e.output.isEmpty())
            e.state = EntryState::Done; // converted by an earlier run: never twice
    }
    m_entries.append(e);
    if (e.state == EntryState::Done) {
        printLine(m_entries.last());
        return;
    }
    m_adder->addChoice({source});
}

void CliRun::interrupt()
{
    if (m_reported)
        return;
    m_interrupted = true;
    if (m_watch)
        m_watch->stop();
    if (m_batch.isConverting()) {
        m_batch.stop(); // finished follows, then the report
        return;
    }
    if (m_adder->isBusy())
        m_adder->cancel();
    QTimer::singleShot(0, this, [this] {
        if (!m_batchRunning)
            report(130);
    });
}
