// The four escapes that keep a text field on one tab-separated line.
#include "LineEscape.h"

// Escaping the backslash itself keeps the result unambiguous: a typed backslash and n become two
// backslashes and n, distinct from a real line end. Byte escapes start at 80, so they have exactly
// two hex digits.
QString escapeLineField(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // A byte of a name that is not UTF-8 (see pathFromLocal) as \xHH.
            if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                out += QStringLiteral("\\x") + QString::number(c.unicode() - 0xDC00, 16);
            else
                out += c;
        }
    }
    return out;
}

// Fills out as it reads, so after a false return it holds only the part before the error.
bool unescapeLineField(const QString &text, QString *out)
{
    out->clear();
    out->reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                return false;
            *out += c;
            continue;
        }
        // Steps onto the character after the backslash, which selects the escape.
        if (++i >= text.size())
            return false;
        switch (text.at(i).unicode()) {
        case '\\': *out += QLatin1Char('\\'); break;
        case 'n': *out += QLatin1Char('\n'); break;
        case 'r': *out += QLatin1Char('\r'); break;
        case 't': *out += QLatin1Char('\t'); break;
        case 'x': {
            bool ok = false;
            // Both digits must be present. Values below 0x80 are refused, as escapeLineField never
            // writes them; "\xe9" becomes U+DCE9.
            const int byte = i + 2 < text.size() ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
            if (!ok || byte < 0x80)
                return false;
            *out += QChar(char16_t(0xDC00 + byte));
            // Passes the two digits; the loop's own step then leaves the escape.
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}
