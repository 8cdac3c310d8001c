/*
 * Finds which kept English text a stored message was made from, cuts out the values that were
 * filled in, and fills them into that text's translation. The kept texts become whole-string
 * regular expressions once, on the first call of shown(), and are then tried in the array's order
 * until one matches. A message worded differently from its entry here matches nothing and is shown
 * as stored.
 */
#include "ShownText.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// The kept texts, as they are written in English.
const char *const kKeptTexts[] = {
    QT_TRANSLATE_NOOP("Messages", "The file is no longer there."),
    QT_TRANSLATE_NOOP("Messages", "The encoder %1 was ended by signal %2 (%3)."),
    QT_TRANSLATE_NOOP("Messages", "The converted file could not be saved as %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot write into the folder %1: %2"),
    QT_TRANSLATE_NOOP("Messages", "The format's options cannot be used: %1 (the choice is kept in %2)"),
    QT_TRANSLATE_NOOP("Messages", "Saved as %1: Windows does not allow the name %2"),
};

struct Pattern
{
    const char *source;
    QRegularExpression match;
    QList<int> numbers; // the placeholder of each captured part, in order
};

QList<Pattern> patterns()
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    QList<Pattern> out;
    for (const char *source : kKeptTexts) {
        const QString text = QString::fromUtf8(source);
        QString expression = QStringLiteral("^");
        QList<int> numbers;
        qsizetype at = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Escaping makes the text's own dots and brackets match literally. The groups are
            // greedy, so "Cannot write into the folder /a: b: Denied" splits at the last ": " into
            // "/a: b" and "Denied".
            expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) + QStringLiteral("(.*)");
            numbers << m.captured(1).toInt();
            at = m.capturedEnd();
        }
        expression += QRegularExpression::escape(text.mid(at)) + QLatin1Char('$');
        // The option lets a value that contains line breaks match too.
        out.append({source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), numbers});
    }
    return out;
}

} // namespace

namespace showntext {

QString shown(const QString &stored)
{
    static const QList<Pattern> known = patterns();
    for (const Pattern &p : known) {
        const QRegularExpressionMatch m = p.match.match(stored);
        if (!m.hasMatch())
            continue;
        QString text = QCoreApplication::translate("Messages", p.source);
        // Filled in one pass, lowest placeholder first, so that a "%1" inside
        // a filled part (a file name) is never taken for a placeholder.
        QList<std::pair<int, QString>> parts;
        // Group 0 is the whole match, so the values start at group 1.
        for (int i = 0; i < p.numbers.size(); ++i)
            parts.append({p.numbers.at(i), m.captured(i + 1)});
        std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList values;
        for (const auto &part : std::as_const(parts))
            values << part.second;
        // The default branch reads three values; a kept text with four placeholders would need its
        // own case.
        switch (values.size()) {
        case 0: return text;
        case 1: return text.arg(values.at(0));
        case 2: return text.arg(values.at(0), values.at(1));
        default: return text.arg(values.at(0), values.at(1), values.at(2));
        }
    }
    return stored;
}

} // namespace showntext
