// Prints what a run would do (--dry-run): each file's status, output and length.
#include "CliDryRun.h"

#include "CliOutput.h"
#include "LineEscape.h"
#include "ReportStatus.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

QString dryRunOutputPath(const OutputFolderChoice &folder, const QString &source, const QString &extension)
{
    const QString dir = folder.sameFolder ? QDir::toNativeSeparators(QFileInfo(source).path()) : folder.otherFolder;
    if (dir.isEmpty())
        return QString();
    if (QFileInfo(dir).isDir())
        return GetOutputFilePath(folder, source, extension); // creates nothing for an existing folder
    // Only the last suffix is replaced: clip.v2.mov with the extension mp4 gives clip.v2.mp4.
    return QDir::toNativeSeparators(QDir(dir).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.')
                                                        + extension));
}

void printDryRun(const QVector<DryRunFile> &files, const FileListModel &list, const OutputFolderChoice &folder,
                 const QString &extension)
{
    for (const DryRunFile &f : files) {
        // The status for a file without a row; the branches below replace it where more is known.
        QString status = reportStatus(f.skipped ? ReportStanding::Skipped : ReportStanding::Refused);
        QString output;
        QString duration;
        // The row is looked up only for a file that was added and not skipped. A refused file
        // keeps -1 and so its Refused status, even if the list has a row for the same path.
        const int row = f.added && !f.skipped ? list.findRow(f.source) : -1;
        // An earlier run's output comes before the other standings.
        if (!f.doneOutput.isEmpty()) {
            status = reportStatus(ReportStanding::Done);
            output = f.doneOutput;
        } else if (row >= 0) {
            const FileRow &r = list.row(row);
            status = reportStatus(ReportStanding::Row, &list, row);
            duration = r.Duration;
            // A row in another state will not be converted, so its output field stays empty; the
            // tabs are still printed, which keeps four fields on each line.
            if (r.State == RowState::Waiting)
                output = dryRunOutputPath(folder, f.source, extension);
        }
        std::printf("%s\t%s\t%s\t%s\n", qPrintable(status), qPrintable(escapeLineField(f.source)),
                    qPrintable(escapeLineField(output)), qPrintable(duration));
    }
    flushReport();
}
