#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// Where a row stands. Only the list turns it into the words and colours the
// user sees.
// Paused: a conversion whose encoder is suspended; it keeps its progress.
enum class RowState { Waiting, Unsupported, Starting, Converting, Paused, Complete, Error, Cancelled };
Q_DECLARE_METATYPE(RowState)

// How far a converting row is: a percentage when the source's length is
// known, the seconds converted when it is not, or the encoder's word that it
// cannot read the input (before the row ends "Error").
struct ConversionProgress
{
    enum class Kind { Percent, Seconds, UnknownFormat };
    Kind kind = Kind::Percent;
    int percent = 0;
    QString seconds; // as the encoder prints them, for Kind::Seconds
    // The job's estimate with the report: each empty until steady.
    std::optional<double> secondsLeft;
    std::optional<double> speed;
    double elapsedSeconds = 0; // wall time since the conversion started

    static ConversionProgress make(Kind kind, int percent = 0, const QString &seconds = QString())
    {
        ConversionProgress p;
        p.kind = kind;
        p.percent = percent;
        p.seconds = seconds;
        return p;
    }
    static ConversionProgress percentDone(int percent) { return make(Kind::Percent, percent); }
    static ConversionProgress secondsConverted(const QString &seconds) { return make(Kind::Seconds, 0, seconds); }
    static ConversionProgress unknownFormat() { return make(Kind::UnknownFormat); }
    ConversionProgress withEstimate(std::optional<double> left, std::optional<double> rate, double elapsed) const
    {
        ConversionProgress p = *this;
        p.secondsLeft = left;
        p.speed = rate;
        p.elapsedSeconds = elapsed;
        return p;
    }
    bool operator==(const ConversionProgress &o) const
    {
        return kind == o.kind && percent == o.percent && seconds == o.seconds && secondsLeft == o.secondsLeft
               && speed == o.speed && elapsedSeconds == o.elapsedSeconds;
    }
};

// One source file of the list.
struct FileRow
{
    qint32 ID = 0;       // always 0; hidden in the grid
    qint32 CheckBox = 0; // 0 not ticked; any other value ticked (a user's tick stores -1)
    QString FilePath;
    QString Duration;    // "hh:mm:ss", "Error" or empty
    QString FileSize;    // "12.5 MB" ...
    // Where the row stands; its status text ("Waiting Conversion", "Unkown
    // Format", percentages, "Complete", ...) comes from the list alone.
    RowState State = RowState::Waiting;
    ConversionProgress Progress; // while Converting
    QString OutputPath;  // where the row's conversion writes or wrote; empty before
    QString ErrorLine;   // why its last conversion failed, in one line; empty otherwise
    QString EncodeNote;  // how its conversion runs: in segments, or in one process and why
    QString Tracks;      // the source's tracks as the probe found them (TrackMap.h's text form)
    QString DroppedTracks; // what its conversion leaves out ("Dropped: ..."); empty when nothing
    QString NameNote;    // why its output is not named after it (Windows refused the name); empty otherwise
};

// The file list: the table behind the grid. Rows are only appended and keep
// their order; the removal keeps the order of the rows that stay. Cell colours
// belong to the rows shown and are dropped by a removal.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The Status cell's time left (a double, seconds) while converting with
    // a known length and a steady estimate; nothing otherwise.
    static constexpr int SecondsLeftRole = Qt::UserRole + 1;
    // The Status cell's percentage (an int) while paused with a known
    // length: the bar stays; nothing otherwise.
    static constexpr int PausedPercentRole = Qt::UserRole + 2;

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
    // Appends rows in one insertion (one repaint for the lot).
    void appendRows(const QVector<FileRow> &rows);
    const FileRow &row(int index) const { return m_rows.at(index); }
    const QVector<FileRow> &rows() const { return m_rows; }

    // Whether a row's FilePath equals the path exactly (case-sensitive), in constant time.
    bool IsFileInList(const QString &filePath) const;
    // The first row whose FilePath equals the path exactly, or -1.
    int findRow(const QString &filePath) const;

    // The row's state; the status text and colours follow from it. States
    // without a colour of their own (waiting, starting, converting) leave the
    // cell colours as they are.
    void setState(int row, RowState state, const ConversionProgress &progress = ConversionProgress());
    RowState state(int row) const;
    // The row's status text, from its state.
    QString status(int row) const;
    void setOutputPath(int row, const QString &path);
    // The one line that says why the row failed (its Status tooltip); empty clears it.
    void setErrorLine(int row, const QString &line);
    // How the row's conversion runs or ran ("4 segments, 3 at once", "One
    // process: <why>"); empty clears it.
    void setEncodeNote(int row, const QString &note);
    // What the row's conversion leaves out ("Dropped: ..."), in its tooltip; empty clears it.
    void setDroppedTracks(int row, const QString &text);
    // Why the row's output got another name than its own ("Saved as ...:
    // Windows does not allow the name ..."), in its tooltip; empty clears it.
    void setNameNote(int row, const QString &note);
    // The Status cell's tooltip: speed and elapsed time while converting,
    // the error line of a failed row, then the encode note (while converting,
    // and once complete), the tracks its conversion drops and, once
    // complete, why the output is not named after its source.
    static QString statusToolTip(const FileRow &row);

    // The words and colours of a state, the one place they are decided.
    static QString statusText(RowState state, const ConversionProgress &progress = ConversionProgress());
    // The Status cell's colour for a state; invalid: the state sets none.
    static QColor statusColor(RowState state);
    // The Duration cell's colour for a state; invalid: the state sets none.
    static QColor durationColor(RowState state);
    // Whether a conversion runs (or is paused) in this state.
    static bool isInWork(RowState state)
    {
        return state == RowState::Starting || state == RowState::Converting || state == RowState::Paused;
    }
    // Whether a batch takes a row in this state.
    static bool isConvertible(RowState state) { return state == RowState::Waiting || state == RowState::Cancelled; }

    static QColor completeColor() { return QColor(113, 177, 98); }
    static QColor failedColor() { return QColor(220, 10, 10); }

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
    // Appends one row inside an insertion.
    void takeRow(const FileRow &row);
    void applyLook(int row, RowState state);
    void removeRowsWhere(const std::function<bool(int)> &remove);

    QVector<FileRow> m_rows;
    QVector<RowLook> m_looks;
    QHash<QString, int> m_index; // FilePath -> first row
};
