#include "ProbeProtocol.h"

#include <QList>

namespace probeprotocol {

QString escapeField(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

bool unescapeField(const QString &text, QString *out)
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
        if (++i >= text.size())
            return false;
        switch (text.at(i).unicode()) {
        case '\\': *out += QLatin1Char('\\'); break;
        case 'n': *out += QLatin1Char('\n'); break;
        case 'r': *out += QLatin1Char('\r'); break;
        case 't': *out += QLatin1Char('\t'); break;
        default: return false;
        }
    }
    return true;
}

QByteArray requestLine(const QString &path)
{
    return escapeField(path).toUtf8() + '\n';
}

bool parseRequest(const QByteArray &line, QString *path)
{
    return unescapeField(QString::fromUtf8(line), path) && !path->isEmpty();
}

QByteArray answerLine(const Answer &answer)
{
    return (QLatin1String(answer.supported ? "yes" : "no") + QLatin1Char('\t') + escapeField(answer.duration)
            + QLatin1Char('\t') + escapeField(answer.reason))
               .toUtf8()
           + '\n';
}

bool parseAnswer(const QByteArray &line, Answer *answer)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 3)
        return false;
    if (fields.at(0) == "yes")
        answer->supported = true;
    else if (fields.at(0) == "no")
        answer->supported = false;
    else
        return false;
    return unescapeField(QString::fromUtf8(fields.at(1)), &answer->duration)
           && unescapeField(QString::fromUtf8(fields.at(2)), &answer->reason);
}

} // namespace probeprotocol
