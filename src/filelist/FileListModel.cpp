// The file list's table: rows, their states, and the one mapping from state to words and colours.
#include "FileListModel.h"

#include "EncodeProgress.h"
#include "ShownText.h"
#include "TrackMap.h"

#include <QCoreApplication>
#include <QSet>

FileListModel::FileListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

bool FileListModel::InitFileList()
{
    beginResetModel();
    m_rows.clear();
    m_looks.clear();
    m_index.clear();
    endResetModel();
    return true;
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

static QVariant fieldValue(const FileRow &r, int column)
{
    switch (column) {
    case FileListModel::ColID: return r.ID;
    case FileListModel::ColCheckBox: return r.CheckBox;
    case FileListModel::ColFilePath: return r.FilePath;
    case FileListModel::ColStatus: return FileListModel::statusText(r.State, r.Progress);
    case FileListModel::ColDuration: return r.Duration;
    case FileListModel::ColFileSize: return r.FileSize;
    default: return QVariant();
    }
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()
        || index.column() < 0 || index.column() >= ColumnCount)
        return QVariant();
    const FileRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The tick column shows a box, not a number.
        if (role == Qt::DisplayRole && index.column() == ColCheckBox)
            return QVariant();
        return fieldValue(r, index.column());
    case Qt::CheckStateRole:
        if (index.column() == ColCheckBox)
            return r.CheckBox != 0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == ColStatus) {
            const QString tip = statusToolTip(r);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        return QVariant();
    case SecondsLeftRole:
        if (index.column() == ColStatus && r.State == RowState::Converting
            && r.Progress.kind == ConversionProgress::Kind::Percent && r.Progress.secondsLeft)
            return *r.Progress.secondsLeft;
        return QVariant();
    case PausedPercentRole:
        if (index.column() == ColStatus && r.State == RowState::Paused
            && r.Progress.kind == ConversionProgress::Kind::Percent)
            return r.Progress.percent;
        return QVariant();
    case Qt::ForegroundRole: {
        const QColor c = cellColor(index.row(), index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool FileListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    if (index.column() != ColCheckBox || role != Qt::CheckStateRole)
        return false;
    // A tick from the grid stores the grid's own "true" value.
    const bool ticked = value.toInt() != Qt::Unchecked;
    setCheckBox(index.row(), ticked ? -1 : 0);
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColCheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColID: return QStringLiteral("ID");
    case ColCheckBox: return QStringLiteral(" ");
    case ColFilePath: return QCoreApplication::translate("FileListModel", "File Path");
    case ColStatus: return QCoreApplication::translate("FileListModel", "Conversion Status");
    case ColDuration: return QCoreApplication::translate("FileListModel", "Time Length");
    case ColFileSize: return QCoreApplication::translate("FileListModel", "File Size");
    default: return QVariant();
    }
}

int FileListModel::appendRow(const FileRow &row)
{
    const int at = m_rows.size();
    beginInsertRows(QModelIndex(), at, at);
    takeRow(row);
    endInsertRows();
    return at;
}

void FileListModel::appendRows(const QVector<FileRow> &rows)
{
    if (rows.isEmpty())
        return;
    const int at = m_rows.size();
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    m_rows.reserve(at + rows.size());
    m_looks.reserve(at + rows.size());
    for (const FileRow &row : rows)
        takeRow(row);
    endInsertRows();
}

void FileListModel::takeRow(const FileRow &row)
{
    const int at = m_rows.size();
    m_rows.append(row);
    FileRow &added = m_rows.last();
    if (added.State != RowState::Converting && added.State != RowState::Paused)
        added.Progress = ConversionProgress();
    m_looks.append(RowLook());
    if (statusColor(added.State).isValid())
        m_looks.last().colors.insert(ColStatus, statusColor(added.State));
    if (durationColor(added.State).isValid())
        m_looks.last().colors.insert(ColDuration, durationColor(added.State));
    if (!m_index.contains(row.FilePath))
        m_index.insert(row.FilePath, at);
}

QString FileListModel::statusText(RowState state, const ConversionProgress &progress)
{
    switch (state) {
    case RowState::Waiting: return QStringLiteral("Waiting Conversion");
    case RowState::Unsupported: return QStringLiteral("Unkown Format");
    case RowState::Starting: return QStringLiteral("Starting...");
    case RowState::Converting:
        switch (progress.kind) {
        case ConversionProgress::Kind::Percent: return QString::number(progress.percent);
        case ConversionProgress::Kind::Seconds: return progress.seconds + QStringLiteral(" Seconds Converted");
        case ConversionProgress::Kind::UnknownFormat: return QStringLiteral("Unknown format");
        }
        break;
    case RowState::Paused: return QStringLiteral("Paused");
    case RowState::Complete: return QStringLiteral("Complete");
    case RowState::Error: return QStringLiteral("Error");
    case RowState::Cancelled: return QStringLiteral("Cancelled");
    }
    return QString();
}

QColor FileListModel::statusColor(RowState state)
{
    switch (state) {
    case RowState::Complete: return completeColor();
    case RowState::Unsupported:
    case RowState::Error:
    case RowState::Cancelled: return failedColor();
    default: return QColor();
    }
}

QColor FileListModel::durationColor(RowState state)
{
    return state == RowState::Unsupported ? failedColor() : QColor();
}

bool FileListModel::IsFileInList(const QString &filePath) const
{
    return m_index.contains(filePath);
}

int FileListModel::findRow(const QString &filePath) const
{
    return m_index.value(filePath, -1);
}

void FileListModel::setState(int row, RowState state, const ConversionProgress &progress)
{
    if (row < 0 || row >= m_rows.size())
        return;
    FileRow &r = m_rows[row];
    const ConversionProgress kept =
        state == RowState::Converting || state == RowState::Paused ? progress : ConversionProgress();
    const bool changed = r.State != state || !(r.Progress == kept);
    r.State = state;
    r.Progress = kept;
    if (changed) {
        const QModelIndex i = index(row, ColStatus);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole, SecondsLeftRole, PausedPercentRole});
    }
    applyLook(row, state);
}

void FileListModel::applyLook(int row, RowState state)
{
    const QColor status = statusColor(state);
    if (status.isValid() && cellColor(row, ColStatus) != status)
        setCellColor(row, ColStatus, status);
    const QColor duration = durationColor(state);
    if (duration.isValid() && cellColor(row, ColDuration) != duration)
        setCellColor(row, ColDuration, duration);
}

RowState FileListModel::state(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return RowState::Error;
    return m_rows.at(row).State;
}

QString FileListModel::status(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    return statusText(m_rows.at(row).State, m_rows.at(row).Progress);
}

void FileListModel::setOutputPath(int row, const QString &path)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].OutputPath = path;
}

void FileListModel::setErrorLine(int row, const QString &line)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].ErrorLine == line)
        return;
    m_rows[row].ErrorLine = line;
    const QModelIndex i = index(row, ColStatus);
    Q_EMIT dataChanged(i, i, {Qt::ToolTipRole});
}

void FileListModel::setEncodeNote(int row, const QString &note)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].EncodeNote == note)
        return;
    m_rows[row].EncodeNote = note;
    const QModelIndex i = index(row, ColStatus);
    Q_EMIT dataChanged(i, i, {Qt::ToolTipRole});
}

void FileListModel::setDroppedTracks(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].DroppedTracks == text)
        return;
    m_rows[row].DroppedTracks = text;
    const QModelIndex i = index(row, ColStatus);
    Q_EMIT dataChanged(i, i, {Qt::ToolTipRole});
}

void FileListModel::setNameNote(int row, const QString &note)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].NameNote == note)
        return;
    m_rows[row].NameNote = note;
    const QModelIndex i = index(row, ColStatus);
    Q_EMIT dataChanged(i, i, {Qt::ToolTipRole});
}

QString FileListModel::statusToolTip(const FileRow &row)
{
    QString tip;
    if (row.State == RowState::Converting && row.Progress.kind != ConversionProgress::Kind::UnknownFormat)
        tip = progressToolTip(row.Progress.speed, row.Progress.elapsedSeconds);
    else if (row.State == RowState::Paused)
        tip = progressToolTip(std::nullopt, row.Progress.elapsedSeconds);
    else if (row.State == RowState::Error)
        tip = showntext::shown(row.ErrorLine); // kept English, shown in the language
    // Which way it goes (segments, or one process and why) while it runs,
    // and that it went in segments once complete.
    if (!row.EncodeNote.isEmpty() && (row.State == RowState::Converting || row.State == RowState::Complete))
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + row.EncodeNote;
    // What the conversion leaves out of the source, while it runs and after.
    if (!row.DroppedTracks.isEmpty() && row.State != RowState::Waiting && row.State != RowState::Unsupported)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + droppedTextShown(row.DroppedTracks);
    if (!row.NameNote.isEmpty() && row.State == RowState::Complete)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + showntext::shown(row.NameNote);
    return tip;
}

void FileListModel::setCheckBox(int row, qint32 value)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].CheckBox == value)
        return;
    m_rows[row].CheckBox = value;
    const QModelIndex i = index(row, ColCheckBox);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole, Qt::EditRole});
}

void FileListModel::setCellColor(int row, int column, const QColor &color)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return;
    QHash<int, QColor> &colors = m_looks[row].colors;
    if (color.isValid())
        colors.insert(column, color);
    else if (!colors.remove(column))
        return;
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::ForegroundRole});
}

QColor FileListModel::cellColor(int row, int column) const
{
    if (row < 0 || row >= m_looks.size())
        return QColor();
    return m_looks.at(row).colors.value(column);
}

void FileListModel::selectAll(bool ticked)
{
    if (m_rows.isEmpty())
        return;
    const qint32 v = ticked ? 1 : 0;
    for (FileRow &r : m_rows)
        r.CheckBox = v;
    Q_EMIT dataChanged(index(0, ColCheckBox), index(m_rows.size() - 1, ColCheckBox),
                       {Qt::CheckStateRole, Qt::EditRole});
}

void FileListModel::removeSelected()
{
    removeRowsWhere([this](int i) { return m_rows.at(i).CheckBox != 0; });
}

void FileListModel::removeRowsAt(const QList<int> &rows)
{
    const QSet<int> gone(rows.cbegin(), rows.cend());
    removeRowsWhere([&gone](int i) { return gone.contains(i); });
}

void FileListModel::removeRowsWhere(const std::function<bool(int)> &remove)
{
    if (m_rows.isEmpty())
        return;
    // Rebuilt as a fresh table even when nothing goes, so the grid
    // re-binds and every earlier cell colour is gone.
    beginResetModel();
    QVector<FileRow> kept;
    kept.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (remove(i))
            continue;
        kept.append(m_rows.at(i));
    }
    m_rows = std::move(kept);
    m_looks = QVector<RowLook>(m_rows.size());
    rebuildIndex();
    endResetModel();
    Q_EMIT selectAllReset();
}

bool FileListModel::anyTicked() const
{
    for (const FileRow &r : m_rows) {
        if (r.CheckBox != 0)
            return true;
    }
    return false;
}

void FileListModel::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_index.contains(m_rows.at(i).FilePath))
            m_index.insert(m_rows.at(i).FilePath, i);
    }
}
