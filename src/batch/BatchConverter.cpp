#include "BatchConverter.h"

#include "CVideoConv.h"
#include "FileListModel.h"
#include "Messages.h"
#include "PathUtil.h"
#include "SessionEnder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>

#include <cmath>

namespace {
const QString kWaiting = QStringLiteral("Waiting Conversion");
const QString kCancelled = QStringLiteral("Cancelled");
const QString kError = QStringLiteral("Error");
const QString kComplete = QStringLiteral("Complete");
constexpr int kPowerOff = 8;
} // namespace

BatchConverter::BatchConverter(FileListModel *list, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_folder{false, defaultOutputFolder()}
{
    // Rows can be removed while a stopped file winds down; its row is found
    // again by path so its final status never lands on another row.
    if (m_list)
        connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
            if (m_converting && !m_currentFile.isEmpty())
                FindCurrentRow();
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

bool BatchConverter::ConvertBatch(bool selectedOnly)
{
    if (m_converting || !m_list)
        return false;
    if (m_list->rowCount() == 0) {
        showMessage(MessageKind::Information, QStringLiteral("The list is empty, Please add Video files from step 1"));
        return false;
    }
    m_converting = true;
    m_stop = false;
    m_selectedOnly = selectedOnly;
    m_anyStarted = false;
    m_nextRow = 0;
    m_currentRow = -1;
    m_currentFile.clear();
    Q_EMIT started(selectedOnly);
    scheduleStep();
    return true;
}

void BatchConverter::stop()
{
    if (!m_converting || m_stop)
        return;
    m_stop = true;
    if (m_job && m_job->isRunning())
        m_job->StopConversion();
    Q_EMIT stopped();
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
    while (!m_stop && m_nextRow < m_list->rowCount()) {
        const int row = m_nextRow++;
        const FileRow &r = m_list->row(row);
        if (r.Status != kWaiting && r.Status != kCancelled)
            continue;
        if (m_selectedOnly && r.CheckBox == 0)
            continue;
        startRow(row);
        return;
    }
    finishBatch();
}

void BatchConverter::finishBatch()
{
    const bool anyStarted = m_anyStarted;
    m_converting = false;
    m_stop = false;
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
    m_currentFile = m_list->row(row).FilePath;
    const QString duration = m_list->row(row).Duration;
    FindCurrentRow();
    m_anyStarted = true;

    const BatchConversionOptions options = m_options ? m_options() : BatchConversionOptions();
    const OutputFolderChoice folder = m_folderProvider ? m_folderProvider() : m_folder;
    const QString outFile = GetOutputFilePath(folder, m_currentFile, options.extension);
    Q_EMIT fileStarted(m_currentRow, m_currentFile, outFile);
    ConvertVideo(m_currentFile, outFile, duration, options);
}

void BatchConverter::FindCurrentRow()
{
    m_currentRow = m_list->findRow(m_currentFile);
}

bool BatchConverter::durationSeconds(const QString &sDuration, float *seconds)
{
    *seconds = 0;
    if (!sDuration.contains(QLatin1Char(':')))
        return true;
    const QStringList parts = sDuration.split(QLatin1Char(':'));
    if (parts.size() < 3)
        return false;
    const QLocale c = QLocale::c();
    float values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double v = c.toDouble(parts.at(i).trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return false;
        if (i < 3)
            values[i] = static_cast<float>(v);
    }
    *seconds = values[0] * 3600.0f + values[1] * 60.0f + values[2];
    return true;
}

void BatchConverter::ConvertVideo(const QString &origfile, const QString &outFile, const QString &sDuration,
                                  const BatchConversionOptions &options)
{
    float seconds = 0;
    if (!durationSeconds(sDuration, &seconds)) {
        endRow(kError);
        return;
    }
    // No name could be given; the naming has told the user why.
    if (outFile.isEmpty()) {
        endRow(kError);
        return;
    }

    if (m_job)
        m_job->deleteLater();
    CVideoConv *job = new CVideoConv(this);
    m_job = job;
    job->setInputFile(origfile);
    job->setOutputFile(outFile);
    if (options.parameterArguments.isEmpty())
        job->setParametrs(options.parametersText + QStringLiteral(" -y"));
    else
        job->setParameterArguments(options.parametersText + QStringLiteral(" -y"),
                                   options.parameterArguments + QStringList{QStringLiteral("-y")});
    job->setFileTimeLength(seconds);
    // A name taken while the encoder runs gives way to the next free one.
    const QString folder = QDir::toNativeSeparators(QFileInfo(outFile).path());
    job->setOutputNameChooser([folder, origfile, extension = options.extension] {
        return GetOutputFilePath(false, folder, origfile, extension);
    });

    connect(job, &CVideoConv::CurrentStatus, this, [this, job](const QString &sStatus) {
        if (job == m_job && m_converting)
            writeStatus(sStatus);
    });
    connect(job, &CVideoConv::Progress, this, [this, job](int iProgress) {
        if (job == m_job && m_converting)
            writeStatus(QString::number(iProgress));
    });
    connect(job, &CVideoConv::finished, this,
            [this, job](CVideoConv::Result result) { onJobFinished(job, static_cast<int>(result)); });
    job->StartConversion();
}

void BatchConverter::onJobFinished(CVideoConv *job, int result)
{
    if (job != m_job || !m_converting)
        return;
    const auto outcome = static_cast<CVideoConv::Result>(result);
    QString status = m_currentRow >= 0 ? m_list->row(m_currentRow).Status : QString();
    if (status == kError || status == kCancelled) {
        endRow(status);
    } else if (outcome == CVideoConv::Result::Success) {
        endRow(kComplete, job->finalOutputFile());
    } else {
        // A failed or stopped run never shows as done.
        endRow(outcome == CVideoConv::Result::Stopped ? kCancelled : kError);
    }
}

void BatchConverter::endRow(const QString &status, const QString &outputPath)
{
    writeStatus(status);
    if (m_currentRow >= 0)
        m_list->setCellColor(m_currentRow, FileListModel::ColStatus,
                             status == kComplete ? completeColor() : failedColor());
    Q_EMIT fileFinished(m_currentRow, status, status == kComplete ? outputPath : QString());
    scheduleStep();
}

void BatchConverter::writeStatus(const QString &status)
{
    if (m_currentRow >= 0)
        m_list->setStatus(m_currentRow, status);
}
