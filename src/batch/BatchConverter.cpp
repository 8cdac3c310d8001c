// Runs the batch: which rows convert, how many at once, and what each ending does to its row.
#include "BatchConverter.h"

#include "AutoJobs.h"
#include "CVideoConv.h"
#include "EncoderArguments.h"
#include "FileListModel.h"
#include "LengthText.h"
#include "Messages.h"
#include "PathUtil.h"
#include "SessionEnder.h"
#include "ShownText.h"
#include "TrackMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {
constexpr int kPowerOff = 8;
} // namespace

BatchConverter::BatchConverter(FileListModel *list, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_folder{false, defaultOutputFolder()}
{
    m_auto = new AutoJobs(this);
    connect(m_auto, &AutoJobs::raised, this, [this] {
        if (m_converting && !m_stop)
            scheduleStep();
    });
    if (!m_list)
        return;
    // Rows can be removed while stopped files wind down; their rows are
    // found again by path so a final state never lands on another row.
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
        if (m_converting)
            findRows();
    });
    // Files dropped during the batch join it, at once when a place is free.
    connect(m_list, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_converting && !m_stop)
            scheduleStep();
    });
}

BatchConverter::~BatchConverter() = default;

void BatchConverter::setOptionsProvider(std::function<BatchConversionOptions()> provider)
{
    m_options = std::move(provider);
}

void BatchConverter::setOutputFolderProvider(std::function<OutputFolderChoice()> provider)
{
    m_folderProvider = std::move(provider);
}

void BatchConverter::setOutputFolder(bool sameFolder, const QString &otherFolder)
{
    m_folderProvider = nullptr;
    m_folder = OutputFolderChoice{sameFolder, otherFolder};
}

void BatchConverter::setMaxJobs(int jobs)
{
    m_maxJobs = qBound(1, jobs, MaxJobs);
    if (m_converting && !m_stop)
        scheduleStep();
}

void BatchConverter::setAutoJobs(bool on)
{
    m_autoOn = on;
    if (!on)
        m_auto->stop();
    else if (m_converting && !m_auto->isRunning())
        startAuto();
    else if (!m_converting)
        m_auto->lookNow(); // a batch soon after knows what the cores did meanwhile
}

void BatchConverter::setJobsChoice(int choice)
{
    setMaxJobs(jobCount(choice));
    setAutoJobs(choice <= 0);
}

int BatchConverter::jobLimit() const
{
    return m_autoOn && m_auto->isRunning() ? qMax(m_maxJobs, m_auto->limit()) : m_maxJobs;
}

void BatchConverter::startAuto()
{
    // Another job helps only while a file waits for it.
    m_auto->start(m_maxJobs, [this] {
        if (!m_converting || m_stop)
            return 0;
        int wanted = int(m_running.size());
        for (int row = m_nextRow; row < m_list->rowCount() && wanted < MaxJobs; ++row) {
            const FileRow &r = m_list->row(row);
            if (FileListModel::isConvertible(r.State) && (!m_selectedOnly || r.CheckBox != 0))
                ++wanted;
        }
        return wanted;
    });
}

int BatchConverter::autoJobCount(int cores)
{
    // One encode keeps about four cores busy.
    return qBound(1, cores / 4, AutoFloorCap);
}

int BatchConverter::autoJobCount()
{
    return autoJobCount(QThread::idealThreadCount());
}

int BatchConverter::jobCount(int choice)
{
    return choice <= 0 ? autoJobCount() : qMin(choice, MaxJobs);
}

int BatchConverter::coresPerFile() const
{
    int files = int(m_running.size()) + 1;
    const int jobs = jobLimit();
    for (int row = m_nextRow; row < m_list->rowCount() && files < jobs; ++row) {
        const FileRow &r = m_list->row(row);
        if (FileListModel::isConvertible(r.State) && (!m_selectedOnly || r.CheckBox != 0))
            ++files;
    }
    return qMax(1, segments::availableCores() / qMin(files, jobs));
}

bool BatchConverter::ConvertBatch(bool selectedOnly)
{
    if (m_converting || !m_list)
        return false;
    if (m_list->rowCount() == 0) {
        showMessage(MessageKind::Information, QCoreApplication::translate("Messages", "The list is empty, Please add Video files from step 1"));
        return false;
    }
    m_converting = true;
    m_stop = false;
    m_hold = false;
    m_selectedOnly = selectedOnly;
    m_anyStarted = false;
    m_optionsFailureShown = false;
    m_summary = RunSummary();
    m_nextRow = 0;
    m_currentRow = -1;
    m_currentFile.clear();
    Q_EMIT started(selectedOnly);
    if (m_autoOn)
        startAuto();
    scheduleStep();
    return true;
}

void BatchConverter::stop()
{
    if (!m_converting || m_stop)
        return;
    m_stop = true;
    for (const Running &r : m_running)
        if (r.job && r.job->isRunning())
            r.job->StopConversion();
    Q_EMIT stopped();
}

QList<int> BatchConverter::runningRows() const
{
    QList<int> rows;
    for (const Running &r : m_running)
        rows << r.row;
    return rows;
}

bool BatchConverter::isRunning(int row) const
{
    return row >= 0 && std::any_of(m_running.begin(), m_running.end(), [row](const Running &r) { return r.row == row; });
}

QList<CVideoConv *> BatchConverter::runningJobs() const
{
    QList<CVideoConv *> jobs;
    for (const Running &r : m_running)
        if (r.job)
            jobs << r.job.data();
    return jobs;
}

// Each step runs from the event loop, so no handler ever waits inside another.
void BatchConverter::scheduleStep()
{
    if (m_stepPending)
        return;
    m_stepPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_stepPending = false;
        step();
    }, Qt::QueuedConnection);
}

void BatchConverter::step()
{
    if (!m_converting)
        return;
    // The row count is read at every step: files dropped during the batch join it.
    while (!m_stop && !m_hold && int(m_running.size()) < jobLimit() && m_nextRow < m_list->rowCount()) {
        const int row = m_nextRow++;
        const FileRow &r = m_list->row(row);
        if (!FileListModel::isConvertible(r.State))
            continue;
        if (m_selectedOnly && r.CheckBox == 0)
            continue;
        startRow(row);
    }
    // Paused with nothing running: the batch waits for Resume all.
    if (m_running.empty() && !(m_hold && !m_stop && anyRowLeft()))
        finishBatch();
}

void BatchConverter::finishBatch()
{
    const bool anyStarted = m_anyStarted;
    m_converting = false;
    m_auto->stop();
    m_stop = false;
    m_hold = false;
    // A stopped batch counts too: the user asked for the machine to go off
    // once the conversions are over, and they are.
    if (anyStarted && m_shutdownAfter) {
        if (m_ender)
            m_ender->endSession(kPowerOff);
        else
            qWarning("BatchConverter: shutdown asked for, but no session ender is set");
    }
    Q_EMIT finished(anyStarted);
}

void BatchConverter::startRow(int row)
{
    Running file;
    file.source = m_list->row(row).FilePath;
    file.row = row;
    const QString duration = m_list->row(row).Duration;
    const QString tracks = m_list->row(row).Tracks;
    m_currentFile = file.source;
    m_currentRow = row;
    m_anyStarted = true;

    const BatchConversionOptions options = m_options ? m_options() : BatchConversionOptions();
    const OutputFolderChoice folder = m_folderProvider ? m_folderProvider() : m_folder;
    file.output = GetOutputFilePath(folder, file.source, options.extension, &m_reserved);
    m_list->setOutputPath(row, file.output);
    Q_EMIT fileStarted(row, file.source, file.output);
    // A handler of fileStarted may have changed the list; the row is found again.
    file.row = m_list->findRow(file.source);
    if (!ConvertVideo(file, duration, tracks, options))
        endRow(file.row, RowState::Error);
}

void BatchConverter::findRows()
{
    for (Running &r : m_running)
        r.row = m_list->findRow(r.source);
    if (!m_currentFile.isEmpty())
        m_currentRow = m_list->findRow(m_currentFile);
}

bool BatchConverter::ConvertVideo(Running &file, const QString &sDuration, const QString &tracks,
                                  const BatchConversionOptions &options)
{
    // Options that could not be built convert nothing (no file converted
    // without its codec options is Complete); the row says why.
    if (!options.failure.isEmpty()) {
        m_list->setErrorLine(file.row, options.failure);
        // Once a run: every row after it fails the same way.
        if (!m_optionsFailureShown)
            showMessage(MessageKind::Error,
                        CVideoConv::errorMessageText(QFileInfo(file.source).fileName(), showntext::shown(options.failure)));
        m_optionsFailureShown = true;
        return false;
    }
    float seconds = 0;
    if (!durationSeconds(sDuration, &seconds))
        return false;
    // No name could be given; the naming has told the user why.
    if (file.output.isEmpty())
        return false;

    CVideoConv *job = new CVideoConv(this);
    file.job = job;
    job->setInputFile(file.source);
    job->setOutputFile(file.output);
    // The tracks the source has decide the -map options that come first:
    // the first video, the audio tracks in order, the subtitles the
    // container holds.
    const QStringList arguments =
        options.parameterArguments.isEmpty() ? splitArguments(options.parametersText) : options.parameterArguments;
    QList<SourceTrack> sourceTracks;
    TrackChoice chosen;
    if (tracksFromText(tracks, &sourceTracks))
        chosen = chooseTracks(sourceTracks, arguments, options.extension);
    if (chosen.arguments.isEmpty() && options.parameterArguments.isEmpty())
        job->setParametrs(options.parametersText + QStringLiteral(" -y"));
    else if (chosen.arguments.isEmpty())
        job->setParameterArguments(options.parametersText + QStringLiteral(" -y"),
                                   options.parameterArguments + QStringList{QStringLiteral("-y")});
    else
        job->setParameterArguments(joinArguments(chosen.arguments) + QLatin1Char(' ') + options.parametersText
                                       + QStringLiteral(" -y"),
                                   chosen.arguments + arguments + QStringList{QStringLiteral("-y")});
    m_list->setDroppedTracks(file.row, droppedText(chosen.dropped));
    job->setFileTimeLength(seconds);
    job->setSegments(m_segments, coresPerFile());
    // A name taken while the encoder runs gives way to the next free one,
    // never to one another running conversion holds.
    const QString folder = QDir::toNativeSeparators(QFileInfo(file.output).path());
    job->setOutputNameChooser([this, folder, source = file.source, extension = options.extension] {
        return GetOutputFilePath(false, folder, source, extension, &m_reserved);
    });

    connect(job, &CVideoConv::Progress, this, [this, job](int iProgress) {
        showProgress(job, ConversionProgress::percentDone(iProgress));
    });
    connect(job, &CVideoConv::SecondsConverted, this, [this, job](const QString &converted) {
        showProgress(job, ConversionProgress::secondsConverted(converted));
    });
    connect(job, &CVideoConv::UnknownFormat, this,
            [this, job] { showProgress(job, ConversionProgress::unknownFormat()); });
    connect(job, &CVideoConv::pausedChanged, this, [this, job](bool paused) { onJobPaused(job, paused); });
    connect(job, &CVideoConv::finished, this,
            [this, job](CVideoConv::Result result) { onJobFinished(job, result); });

    m_reserved.insert(file.output);
    m_running.push_back(file);
    m_auto->jobsChanged();
    m_list->setErrorLine(file.row, QString());
    m_list->setEncodeNote(file.row, QString());
    m_list->setState(file.row, RowState::Starting);
    job->StartConversion();
    return true;
}

BatchConverter::Running *BatchConverter::runningOf(const CVideoConv *job)
{
    for (Running &r : m_running)
        if (r.job == job)
            return &r;
    return nullptr;
}

void BatchConverter::showProgress(const CVideoConv *job, const ConversionProgress &progress)
{
    Running *file = runningOf(job);
    if (!file || !m_converting)
        return;
    file->progressSeen = true;
    m_list->setState(file->row, job->isPaused() ? RowState::Paused : RowState::Converting,
                     progress.withEstimate(job->secondsLeft(), job->speed(), job->elapsedSeconds()));
    // After the state: a row still starting has nothing to tell yet.
    m_list->setEncodeNote(file->row, job->segmentsConsidered() ? job->segmentsNote() : QString());
}

void BatchConverter::onJobFinished(CVideoConv *job, CVideoConv::Result result)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(), [job](const Running &r) { return r.job == job; });
    if (it == m_running.end())
        return;
    const Running file = *it;
    m_running.erase(it);
    m_auto->jobsChanged();
    m_reserved.remove(file.output);
    job->deleteLater();
    // A failed or stopped run never shows as done, and has left nothing.
    const RowState state = result == CVideoConv::Result::Success ? RowState::Complete
                           : result == CVideoConv::Result::Stopped ? RowState::Cancelled
                                                                   : RowState::Error;
    m_list->setErrorLine(file.row, state == RowState::Error ? job->errorLine() : QString());
    // A complete row tells that it went in segments; one process is the ordinary way.
    m_list->setEncodeNote(file.row,
                          state == RowState::Complete && job->encodedInSegments() ? job->segmentsNote() : QString());
    endRow(file.row, state, state == RowState::Complete ? job->finalOutputFile() : QString());
}

void BatchConverter::endRow(int row, RowState state, const QString &outputPath)
{
    // The job may have saved under another name than the one it was given.
    m_list->setOutputPath(row, outputPath);
#ifdef Q_OS_WIN
    // Said when Windows refused the source's own name for the output.
    m_list->setNameNote(row, row >= 0 && state == RowState::Complete
                                 ? refusedNameNote(m_list->row(row).FilePath, outputPath)
                                 : QString());
#endif
    m_list->setState(row, state);
    if (state == RowState::Complete)
        ++m_summary.complete;
    else if (state == RowState::Cancelled)
        ++m_summary.cancelled;
    else
        ++m_summary.failed;
    Q_EMIT fileFinished(row, state, outputPath);
    scheduleStep();
}
