// The status word of each report and journal line.
#include "ReportStatus.h"

#include "FileListModel.h"

// Asks the list only for a row that exists: a null list or a row out of range, such as the default
// -1, ends at "Refused".
QString reportStatus(ReportStanding standing, const FileListModel *list, int row)
{
    switch (standing) {
    case ReportStanding::Row:
        if (list && row >= 0 && row < list->rowCount())
            return list->status(row);
        break;
    case ReportStanding::Done: return QStringLiteral("Skipped (done)");
    case ReportStanding::Skipped: return QStringLiteral("Skipped");
    case ReportStanding::Refused: break;
    }
    return QStringLiteral("Refused");
}
