// Reads the encoder's failure line for an input and says whether it means "cannot read".
#include "FailureLine.h"

#include "TextUtil.h"

#include <QRegularExpression>

QString inputFailureReason(const QString &line, const QString &inputPath)
{
    static const QString bare = QStringLiteral("Unknown format");
    if (line.trimmed().compare(bare, Qt::CaseInsensitive) == 0)
        return bare; // what older FFmpeg releases print for an unreadable input
    if (!inputPath.isEmpty() && line.startsWith(inputPath + QStringLiteral(": ")))
        return line.mid(inputPath.size() + 2).trimmed();
    // FFmpeg 6.1 on: "[in#0 @ 0x…] Error opening input: <reason>" and
    // "Error opening input files: <reason>".
    static const QRegularExpression formatLevel(
        QStringLiteral("^(?:\\[in#[0-9]+[^\\]]*\\] Error opening input|Error opening input files?): (.*)$"));
    const QRegularExpressionMatch m = formatLevel.match(line);
    if (m.hasMatch())
        return m.captured(1).trimmed();
    return QString();
}

bool saysUnknownFormat(const QString &text, const QString &inputPath)
{
    const QStringList lines = splitLines(text, Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString reason = inputFailureReason(line, inputPath);
        if (reason.startsWith(QLatin1String("Unknown format"), Qt::CaseInsensitive)
            || reason.startsWith(QLatin1String("Invalid data found when processing input"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
