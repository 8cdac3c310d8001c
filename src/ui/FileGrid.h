#pragma once

#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

// Draws a whole-number status as a progress bar with its percentage centred:
// left of the bar's end the bar colour with the text in the background
// colour, right of it the background with the text in the bar colour. A
// highlighted cell is drawn wholly in its selection colours. Other statuses
// are drawn as centred text.
class ProgressCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ProgressCellDelegate(QObject *parent = nullptr);

    // A status word in the user's language; the list keeps the English one
    // (kestrovid-cli's reports and the saved list read it).
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Bar RGB(113, 135, 79); background the highlighted-text colour.
    static QColor barColor() { return QColor(113, 135, 79); }

    // Whether a status text reads as a number, and its value rounded to a
    // whole number (halves to even).
    static bool statusValue(const QString &text, int *value);

    // Paints one progress cell into rect. With highlighted set, selBack and
    // selText replace the bar and background colours and the bar is full.
    // With a time left the text reads "45% - 1:12 left" where it fits; the
    // text is shortened to fit the cell, never drawn past it. A paused
    // row's bar reads "Paused - 45%".
    static void DrawProgressCell(QPainter *painter, const QRect &rect, const QFont &font, int value,
                                 const QColor &bar, const QColor &background, bool showText,
                                 bool highlighted = false, const QColor &selBack = QColor(),
                                 const QColor &selText = QColor(),
                                 std::optional<double> secondsLeft = std::nullopt, bool paused = false);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The file grid: the list's rows with their tick boxes; accepts files
// dropped from a file manager. Rows added repaint only from the first new
// row down: the rows above them look the same as before.
class FileGrid : public QTableView
{
    Q_OBJECT
public:
    explicit FileGrid(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;

Q_SIGNALS:
    void filesDropped(const QStringList &paths);
    // A double click with the left button anywhere on the rows' area, the
    // empty part below the last row included.
    void gridDoubleClicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;

private:
    void onRowCountChanged(int oldCount, int newCount);

    QMetaObject::Connection m_rowsComingWatch;
    bool m_rowsComing = false; // between a model's rowsAboutToBeInserted and its rowsInserted
};
