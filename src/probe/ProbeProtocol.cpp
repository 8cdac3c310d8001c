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

namespace {

// Digits only: no sign, no spaces, no empty number.
bool parseNumber(const QByteArray &text, quint64 *id)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (ok)
        *id = value;
    return ok;
}

} // namespace

QByteArray requestLine(quint64 id, const QString &path)
{
    return QByteArray::number(id) + '\t' + escapeField(path).toUtf8() + '\n';
}

bool parseRequest(const QByteArray &line, quint64 *id, QString *path)
{
    const int tab = line.indexOf('\t');
    if (tab < 0 || !parseNumber(line.left(tab), id))
        return false;
    return unescapeField(QString::fromUtf8(line.mid(tab + 1)), path) && !path->isEmpty();
}

QByteArray answerLine(quint64 id, const Answer &answer)
{
    return QByteArray::number(id) + '\t'
           + (QLatin1String(answer.supported ? "yes" : "no") + QLatin1Char('\t') + escapeField(answer.duration)
              + QLatin1Char('\t') + escapeField(answer.reason) + QLatin1Char('\t') + escapeField(answer.tracks))
                 .toUtf8()
           + '\n';
}

bool parseAnswer(const QByteArray &line, quint64 *id, Answer *answer)
{
    const QList<QByteArray> fields = line.split('\t');
    if ((fields.size() != 4 && fields.size() != 5) || !parseNumber(fields.at(0), id))
        return false;
    if (fields.at(1) == "yes")
        answer->supported = true;
    else if (fields.at(1) == "no")
        answer->supported = false;
    else
        return false;
    answer->tracks.clear();
    return unescapeField(QString::fromUtf8(fields.at(2)), &answer->duration)
           && unescapeField(QString::fromUtf8(fields.at(3)), &answer->reason)
           && (fields.size() == 4 || unescapeField(QString::fromUtf8(fields.at(4)), &answer->tracks));
}

} // namespace probeprotocol
