// The file grid: its columns, and the delegate that draws the progress cell.
#include "FileGrid.h"

#include <QCoreApplication>

#include "NumberUtil.h"
#include "UrlUtil.h"
#include "FileListModel.h"
#include "ProgressCellText.h"
#include "VbColor.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <utility>

ProgressCellDelegate::ProgressCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

bool ProgressCellDelegate::statusValue(const QString &text, int *value)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty() || !qIsFinite(d))
        return false;
    const double clamped = qBound(-2147483648.0, d, 2147483647.0);
    *value = int(roundHalfEven(clamped));
    return true;
}

void ProgressCellDelegate::DrawProgressCell(QPainter *painter, const QRect &rect, const QFont &font, int value,
                                            const QColor &bar, const QColor &background, bool showText,
                                            bool highlighted, const QColor &selBack, const QColor &selText,
                                            std::optional<double> secondsLeft, bool paused)
{
    const int p = qMin(qMax(value, 0), 100);
    const QString text = fittedProgressCellText(QFontMetrics(font), rect.width(), p, secondsLeft, paused);

    QColor a = bar;        // bar, and the text over the background
    QColor b = background; // background, and the text over the bar
    bool fullWidth = false;
    if (highlighted) {
        a = selBack;
        b = selText;
        fullWidth = true;
    }

    painter->save();
    painter->setFont(font);
    painter->setClipRect(rect);
    // Background part: B with the text in A.
    painter->fillRect(rect, b);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    if (showText) {
        painter->setPen(a);
        painter->drawText(rect, flags, text);
    }
    // Bar part: A with the text in B.
    QRect barRect = rect;
    if (!fullWidth) {
        // The bar ends at p % of the cell's width (right edge exclusive).
        const qint64 right = roundHalfEven(p / 100.0 * (rect.width()) + rect.left());
        barRect.setRight(int(right) - 1);
    }
    if (barRect.width() > 0) {
        painter->setClipRect(barRect);
        painter->fillRect(barRect, a);
        if (showText) {
            painter->setPen(b);
            painter->drawText(rect, flags, text);
        }
    }
    painter->restore();
}

void ProgressCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == FileListModel::ColCheckBox)
        option->palette.setColor(QPalette::Base, Qt::white); // a white box on the coloured rows
    if (index.column() == FileListModel::ColStatus)
        option->displayAlignment = Qt::AlignCenter;
    else if (index.column() != FileListModel::ColCheckBox)
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

namespace {

std::optional<double> secondsLeft(const QModelIndex &index)
{
    const QVariant left = index.data(FileListModel::SecondsLeftRole);
    if (!left.isValid())
        return std::nullopt;
    return left.toDouble();
}

} // namespace

// The status words, for lupdate; shown through QCoreApplication::translate("Status", ...).
[[maybe_unused]] static const char *const kStatusWords[] = {
    QT_TRANSLATE_NOOP("Status", "Waiting Conversion"), QT_TRANSLATE_NOOP("Status", "Unkown Format"),
    QT_TRANSLATE_NOOP("Status", "Starting..."),        QT_TRANSLATE_NOOP("Status", "Unknown format"),
    QT_TRANSLATE_NOOP("Status", "Paused"),             QT_TRANSLATE_NOOP("Status", "Complete"),
    QT_TRANSLATE_NOOP("Status", "Error"),              QT_TRANSLATE_NOOP("Status", "Cancelled"),
};

QString ProgressCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QString text = QStyledItemDelegate::displayText(value, locale);
    static const QString seconds = QStringLiteral(" Seconds Converted");
    if (text.endsWith(seconds))
        return QCoreApplication::translate("Status", "%1 Seconds Converted").arg(text.chopped(seconds.size()));
    // Only the status words are in the catalog; any other text comes back as it is.
    return QCoreApplication::translate("Status", text.toUtf8().constData());
}

void ProgressCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    int value = 0;
    // A paused row keeps its bar.
    const QVariant paused = index.data(FileListModel::PausedPercentRole);
    if (index.column() == FileListModel::ColStatus
        && (paused.isValid() || statusValue(index.data(Qt::DisplayRole).toString(), &value))) {
        if (paused.isValid())
            value = paused.toInt();
        const bool highlighted = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        DrawProgressCell(painter, option.rect, option.font, value, barColor(), vbColor(0x8000000Eu), true,
                         highlighted, pal.color(QPalette::Active, QPalette::Highlight),
                         pal.color(QPalette::Active, QPalette::HighlightedText), secondsLeft(index),
                         paused.isValid());
        return;
    }
    QStyleOptionViewItem opt(option);
    // Text colours given to a cell (red, green) stay visible on a selected row
    // only as far as the selection allows: the selection wins, as in any list.
    QStyledItemDelegate::paint(painter, opt, index);
}

FileGrid::FileGrid(QWidget *parent)
    : QTableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    // The table relays itself out and repaints every row shown whenever its
    // row count changes; rows added are handled in rowsInserted instead.
    if (disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int,int)), this, SLOT(rowCountChanged(int,int))))
        connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &FileGrid::onRowCountChanged);
}

void FileGrid::setModel(QAbstractItemModel *model)
{
    disconnect(m_rowsComingWatch);
    QTableView::setModel(model);
    m_rowsComing = false;
    if (model)
        m_rowsComingWatch = connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { m_rowsComing = true; });
}

void FileGrid::onRowCountChanged(int oldCount, int newCount)
{
    if (newCount > oldCount && m_rowsComing)
        return;
    QTableView::rowCountChanged(oldCount, newCount); // rows gone, a reset: the whole layout
}

void FileGrid::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (!std::exchange(m_rowsComing, false) || parent != rootIndex())
        return;
    // The scroll bars follow the new count; the rows above the first new one
    // stay where they are, so only from there down is painted again.
    updateGeometries();
    const int top = qMax(0, rowViewportPosition(start));
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

static QStringList localFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QStringList();
    return ::localFiles(data->urls());
}

void FileGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileGrid::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}

void FileGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT gridDoubleClicked();
}

void FileGrid::keyPressEvent(QKeyEvent *event)
{
    // Rows leave the list through "Remove Selected" and the Delete shortcut
    // only, never through a key the view would take on its own.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}
