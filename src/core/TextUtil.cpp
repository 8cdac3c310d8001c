// Text helpers: trimming spaces, splitting lines.
#include "TextUtil.h"

#include <QRegularExpression>

#include <system_error>

QString trimSpaces(const QString &text)
{
    // For "   " start runs to 3 and meets end, so the second loop does nothing and the result is
    // empty.
    int start = 0;
    int end = int(text.size());
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QStringList splitLines(const QString &text, Qt::SplitBehavior behavior)
{
    // Compiled once, on the first call, and shared by later ones.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    return text.split(lineBreaks, behavior);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::generic_category().message(error).c_str());
}
