// The window's typeface and its sizes.
#include "WindowFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

QString uiFontFamily()
{
    static const QString family = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            return QStringLiteral("Tahoma");
        const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        if (QFontInfo(QFont(system)).family() == system)
            return system;
        // The system's family is only another name for a face that is not
        // there (Wine's "MS Shell Dlg" without its Tahoma), which falls to
        // whatever face comes first, often a serif one: an installed sans.
        for (const char *sans : {"DejaVu Sans", "Liberation Sans", "Verdana", "Arial"})
            if (QFontDatabase::hasFamily(QLatin1String(sans)))
                return QString::fromLatin1(sans);
        return system;
    }();
    return family;
}

namespace {

bool haveTahoma()
{
    return uiFontFamily() == QLatin1String("Tahoma");
}

// The places and sizes of the window were laid out for Tahoma, a narrow face.
// Another sans is taken in its condensed cut where it has one and sized down
// until a caption of the window is as wide as it is in Tahoma, so every text
// keeps to its place.
double fontScale()
{
    static const double scale = [] {
        if (haveTahoma())
            return 1.0;
        QFont probe(uiFontFamily());
        probe.setStretch(QFont::SemiCondensed);
        probe.setPointSizeF(8.25);
        const QString sample = QStringLiteral("Shutdown after conversion complete");
        const double tahomaWidth = 172.0; // that caption in Tahoma 8.25 at 96 dpi
        const double width = QFontMetricsF(probe).horizontalAdvance(sample);
        return width > tahomaWidth ? qMax(0.8, tahomaWidth / width) : 1.0;
    }();
    return scale;
}

} // namespace

QFont uiFont(double pointSize, bool bold)
{
    QFont f(uiFontFamily());
    if (!haveTahoma())
        f.setStretch(QFont::SemiCondensed);
    f.setPointSizeF(pointSize * fontScale());
    f.setBold(bold);
    return f;
}
