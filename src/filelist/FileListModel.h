#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

// One source file of the list.
struct FileRow
{
    qint32 ID = 0;       // always 0; hidden in the grid
    qint32 CheckBox = 0; // 0 not ticked; any other value ticked (a user's tick stores -1)
    QString FilePath;
    QString Status;      // "Waiting Conversion", "Unkown Format", percentages, "Complete", ...
    QString Duration;    // "hh:mm:ss", "Error" or empty
    QString FileSize;    // "12.5 MB" ...
};

// The file list: the table behind the grid. Rows are only appended and keep
// their order; the removal keeps the order of the rows that stay. Cell colours
// belong to the rows shown and are dropped by a removal.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColID = 0, ColCheckBox, ColFilePath, ColStatus, ColDuration, ColFileSize, ColumnCount };

    explicit FileListModel(QObject *parent = nullptr);

    // Empties the list (a fresh table). Returns true: the table is always open.
    bool InitFileList();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends a row; returns its index.
    int appendRow(const FileRow &row);
    const FileRow &row(int index) const { return m_rows.at(index); }
    const QVector<FileRow> &rows() const { return m_rows; }

    // Whether a row's FilePath equals the path exactly (case-sensitive), in constant time.
    bool IsFileInList(const QString &filePath) const;
    // The first row whose FilePath equals the path exactly, or -1.
    int findRow(const QString &filePath) const;

    void setStatus(int row, const QString &status);
    void setCheckBox(int row, qint32 value);
    // Text colour of one cell; an invalid colour clears it.
    void setCellColor(int row, int column, const QColor &color);
    QColor cellColor(int row, int column) const;

    // Select all sets CheckBox to 1 on every row; unselect all to 0.
    void selectAll(bool ticked);
    // Removes the ticked rows (CheckBox non-zero), keeping the order of the rest,
    // and drops every cell colour (a model reset, also when nothing is ticked).
    // Does nothing at all on an empty list.
    void removeSelected();
    // The same for the rows at these indexes, ticked or not (the grid's
    // highlighted rows).
    void removeRowsAt(const QList<int> &rows);
    // Whether any row is ticked.
    bool anyTicked() const;

Q_SIGNALS:
    // Emitted by removeSelected (not on an empty list): the select-all box goes
    // back to unticked.
    void selectAllReset();

private:
    struct RowLook
    {
        QHash<int, QColor> colors; // column -> text colour
    };
    void rebuildIndex();
    void removeRowsWhere(const std::function<bool(int)> &remove);

    QVector<FileRow> m_rows;
    QVector<RowLook> m_looks;
    QHash<QString, int> m_index; // FilePath -> first row
};
