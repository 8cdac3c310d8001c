#pragma once

#include "CVideoConv.h"
#include "OutputNaming.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>


class FileListModel;
class SessionEnder;

// The output format as it stands when a file starts.
struct BatchConversionOptions
{
    QString parametersText;         // the encoder options as text (GetParamaters)
    QStringList parameterArguments; // the same options ready-split; empty: the text is split
    QString extension;              // the output extension without the dot, as the list shows it
};

// Converts the rows of a file list one after the other ("Convert All", or
// only the ticked rows for "Convert Selected"). Rows qualify when their
// status is "Waiting Conversion" or "Cancelled"; they are taken in list
// order, and rows appended while the batch runs are taken too. Each row's
// Status follows its conversion and ends "Complete" (green), "Error" or
// "Cancelled" (red).
//
// Everything is asynchronous: ConvertBatch returns at once, the rows are
// converted from the event loop, finished() reports the end. stop() ends the
// running conversion (its row becomes "Cancelled") and the batch.
class BatchConverter : public QObject
{
    Q_OBJECT
public:
    explicit BatchConverter(FileListModel *list, QObject *parent = nullptr);
    ~BatchConverter() override;

    FileListModel *list() const { return m_list; }

    // Asked when each file starts, so a change of format applies to the next file.
    void setOptionsProvider(std::function<BatchConversionOptions()> provider);
    // Asked when each file starts; replaces any fixed choice.
    void setOutputFolderProvider(std::function<OutputFolderChoice()> provider);
    // A fixed folder choice; replaces any provider.
    void setOutputFolder(bool sameFolder, const QString &otherFolder);

    // "Shutdown after conversion complete": read when the batch ends.
    void setShutdownAfterConversion(bool on) { m_shutdownAfter = on; }
    bool shutdownAfterConversion() const { return m_shutdownAfter; }
    // Who ends the session (not owned). Without one, nothing is switched off.
    void setSessionEnder(SessionEnder *ender) { m_ender = ender; }
    SessionEnder *sessionEnder() const { return m_ender; }

    // Starts a batch. On an empty list it tells the user "The list is empty,
    // Please add Video files from step 1" and returns false; it also returns
    // false while a batch runs. Otherwise started() has been emitted, and
    // finished() follows from the event loop.
    bool ConvertBatch(bool selectedOnly);
    // Ends the running conversion and the batch; stopped() at once, finished() later.
    void stop();

    bool isConverting() const { return m_converting; }
    bool isStopRequested() const { return m_stop; }
    bool isSelectedOnly() const { return m_selectedOnly; }
    // The file being converted and its row (-1 for none).
    QString currentFile() const { return m_currentFile; }
    int currentRow() const { return m_currentRow; }
    // The job of the current file; the last one stays until the next file starts.
    CVideoConv *currentJob() const { return m_job; }

    // The duration text of a row in seconds: "h:m:s" with decimal parts, or 0
    // (length unknown) for a text without ":". False for a text with ":" that
    // has fewer than three parts or a part that is not a number.
    static bool durationSeconds(const QString &sDuration, float *seconds);

    static QColor completeColor() { return QColor(113, 177, 98); }
    static QColor failedColor() { return QColor(220, 10, 10); }

Q_SIGNALS:
    void started(bool selectedOnly);
    // A Stop was asked for: the window may give its buttons back now.
    void stopped();
    // A row was taken; outputPath is empty when no name could be given.
    void fileStarted(int row, const QString &sourcePath, const QString &outputPath);
    // A row's conversion has ended with this status. outputPath: where the
    // output was saved ("Complete" only), which is the next free name when
    // the one announced by fileStarted was taken while the encoder ran.
    void fileFinished(int row, const QString &status, const QString &outputPath);
    // The batch is over; anyStarted: at least one file was taken.
    void finished(bool anyStarted);

private:
    void scheduleStep();
    void step();
    void finishBatch();
    void startRow(int row);
    void FindCurrentRow();
    void ConvertVideo(const QString &origfile, const QString &outFile, const QString &sDuration,
                      const BatchConversionOptions &options);
    void onJobFinished(CVideoConv *job, int result);
    void endRow(const QString &status, const QString &outputPath = QString());
    void writeStatus(const QString &status);

    FileListModel *m_list;
    std::function<BatchConversionOptions()> m_options;
    std::function<OutputFolderChoice()> m_folderProvider;
    OutputFolderChoice m_folder;

    bool m_shutdownAfter = false;
    SessionEnder *m_ender = nullptr;

    bool m_converting = false;
    bool m_stop = false;
    bool m_selectedOnly = false;
    bool m_anyStarted = false;
    bool m_stepPending = false;
    int m_nextRow = 0;
    QString m_currentFile;
    int m_currentRow = -1;
    QPointer<CVideoConv> m_job;
};
