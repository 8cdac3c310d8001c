// The progress cell's text at every width from 10 to 200 pixels: drawn
// centred as the grid draws it, no ink ever leaves the cell, and the time
// left is dropped before anything is elided.
#include "EncodeProgress.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "ProgressCellText.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <optional>

// Checks that the text of a progress cell stays inside the cell at many widths, once through the
// fitting function alone and once through the grid's delegate. The first test draws each fitted
// text on a canvas wider than the cell and looks for ink in the margins, while also following how
// the text grows as the cell widens. The second paints a converting row with the delegate and
// compares it, pixel for pixel, with the same text drawn without a clip. Both leave the same
// margin on either side, so that ink beyond the cell has somewhere to show.
class TestProgressCellText : public QObject
{
    Q_OBJECT

    static constexpr int Margin = 40;

    // The columns outside the cell that the text inks.
    static int inkOutside(const QFont &font, int width, const QString &text)
    {
        const QFontMetrics metrics(font);
        // For a width of 10 the image is 90 pixels wide and the cell takes columns 40 to 49.
        QImage image(width + 2 * Margin, metrics.height() + 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRect(Margin, 4, width, metrics.height()), Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        int outside = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (x >= Margin && x < Margin + width)
                continue;
            for (int y = 0; y < image.height(); ++y) {
                // Anything but pure white counts, so a faint antialiased edge is ink too. One such
                // pixel settles the column, and the break keeps it from being counted twice.
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++outside;
                    break;
                }
            }
        }
        return outside;
    }

private Q_SLOTS:
    // Four fonts with three cases each give twelve rows.
    void neverOverflows_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("left"); // negative: not known
        QFont small = QGuiApplication::font();
        small.setPointSize(7);
        QFont large = QGuiApplication::font();
        large.setPointSize(14);
        large.setBold(true);
        QFont italic = QGuiApplication::font();
        italic.setItalic(true);
        italic.setPointSize(11);
        for (const auto &[name, font] : {std::pair{"application font", QGuiApplication::font()},
                                         std::pair{"small", small}, std::pair{"large bold", large},
                                         std::pair{"italic", italic}}) {
            QTest::addRow("%s, typical", name) << font << 45 << 72.0;
            QTest::addRow("%s, hours left", name) << font << 100 << 4000.0;
            QTest::addRow("%s, time not known", name) << font << 7 << -1.0;
        }
    }

    void neverOverflows()
    {
        QFETCH(QFont, font);
        QFETCH(int, percent);
        QFETCH(double, left);
        const std::optional<double> secondsLeft = left < 0 ? std::nullopt : std::optional<double>(left);
        const QString full = progressCellText(percent, secondsLeft);
        const QString bare = progressCellText(percent);
        const QFontMetrics metrics(font);
        // Both flags stay set once set, so they remember the longest form met at a narrower width.
        bool fullSeen = false;
        bool bareSeen = false;
        for (int width = 10; width <= 200; ++width) {
            const QString text = fittedProgressCellText(metrics, width, percent, secondsLeft);
            const QByteArray where = QStringLiteral("width %1: \"%2\"").arg(width).arg(text).toUtf8();
            // Ink and advance are checked separately because a glyph, an italic one above all, can
            // reach past its advance width.
            QVERIFY2(inkOutside(font, width, text) == 0, where.constData());
            QVERIFY2(metrics.horizontalAdvance(text) <= width, where.constData());
            // Wider cells never show less: the whole text, then the bare
            // percentage, then the elided percentage.
            if (text == full) {
                fullSeen = true;
            } else {
                // If the whole text fitted at 80 pixels, anything shorter at 81 fails here.
                QVERIFY2(!fullSeen, where.constData());
                if (text == bare) {
                    bareSeen = true;
                } else {
                    QVERIFY2(!bareSeen, where.constData());
                    QVERIFY2(text.isEmpty() || text.endsWith(QChar(0x2026)), where.constData());
                }
            }
        }
        // The loop passes even if the whole text never fits within 200 pixels, so a much wider
        // cell has to show it.
        QCOMPARE(fittedProgressCellText(metrics, 400, percent, secondsLeft), full);
    }

    // The grid's own delegate on a converting row with a time left: what it
    // paints is the whole fitted text, never a longer one cut at the edge.
    void delegateRowTextFits()
    {
        FileListModel list;
        FileRow row;
        row.FilePath = QStringLiteral("/v/a.mp4");
        list.appendRow(row);
        // The 0 percent and 4000 seconds must match the arguments given to the fitting function
        // below, or the two pictures would differ.
        list.setState(0, RowState::Converting, ConversionProgress::percentDone(0).withEstimate(4000.0, 2.3, 12));
        const QModelIndex cell = list.index(0, FileListModel::ColStatus);
        ProgressCellDelegate delegate;
        QFont font = QGuiApplication::font();
        font.setPointSize(9);
        const QFontMetrics metrics(font);
        const int height = metrics.height() + 6;
        bool timeLeftSeen = false;
        for (int width = 10; width <= 220; width += 3) {
            const QRect rect(Margin, 0, width, height);
            QImage painted(width + 2 * Margin, height, QImage::Format_RGB32);
            // Magenta marks what the delegate must leave alone: paint outside the cell shows up as
            // a difference.
            painted.fill(Qt::magenta);
            {
                QPainter p(&painted);
                QStyleOptionViewItem option;
                option.rect = rect;
                option.font = font;
                option.state = QStyle::State_Enabled;
                delegate.paint(&p, option, cell);
            }
            // The same cell with the fitted text drawn unclipped.
            const QString text = fittedProgressCellText(metrics, width, 0, 4000.0);
            QImage expected(painted.size(), QImage::Format_RGB32);
            expected.fill(Qt::magenta);
            {
                QPainter p(&expected);
                // The background is taken from the cell's own top left corner, so no colour is
                // fixed here. The whole cell must then be that one colour behind the text.
                p.fillRect(rect, painted.pixelColor(Margin, 0));
                p.setFont(font);
                p.setPen(ProgressCellDelegate::barColor());
                p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
            }
            const QByteArray where = QStringLiteral("width %1: \"%2\"").arg(width).arg(text).toUtf8();
            QVERIFY2(painted == expected, where.constData());
            // Without this the test would also pass if every width showed only the percentage.
            timeLeftSeen = timeLeftSeen || text.endsWith(QLatin1String(" left"));
        }
        // A wide cell shows the time left the row holds.
        QVERIFY(timeLeftSeen);
    }
};

// Fonts and text drawing need a GUI application object, which this main creates before the tests
// run.
QTEST_MAIN(TestProgressCellText)
#include "tst_progress_cell_text.moc"
