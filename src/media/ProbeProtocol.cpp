// Writes and reads the request and answer lines of the probe helper.
#include "ProbeProtocol.h"

#include "LineEscape.h"

#include <QList>

namespace probeprotocol {

namespace {

// Digits only: no sign, no spaces, no empty number.
bool parseNumber(const QByteArray &text, quint64 *id)
{
    // The largest quint64, 18446744073709551615, has 20 digits, so longer text is refused before
    // it is converted.
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // Twenty digits can still be too large, such as 99999999999999999999: the conversion then
    // fails and *id keeps its old value.
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (ok)
        *id = value;
    return ok;
}

} // namespace

QByteArray requestLine(quint64 id, const QString &path)
{
    return QByteArray::number(id) + '\t' + escapeLineField(path).toUtf8() + '\n';
}

bool parseRequest(const QByteArray &line, quint64 *id, QString *path)
{
    const int tab = line.indexOf('\t');
    if (tab < 0 || !parseNumber(line.left(tab), id))
        return false;
    // The path is unescaped only after the number has been stored; an empty path makes the request
    // malformed.
    return unescapeLineField(QString::fromUtf8(line.mid(tab + 1)), path) && !path->isEmpty();
}

QByteArray answerLine(quint64 id, const Answer &answer)
{
    // Escaping leaves raw tabs only between the fields, which is what lets parseAnswer split the
    // line on them.
    return QByteArray::number(id) + '\t'
           + (QLatin1String(answer.supported ? "yes" : "no") + QLatin1Char('\t') + escapeLineField(answer.duration)
              + QLatin1Char('\t') + escapeLineField(answer.reason) + QLatin1Char('\t')
              + escapeLineField(answer.tracks))
                 .toUtf8()
           + '\n';
}

bool parseAnswer(const QByteArray &line, quint64 *id, Answer *answer)
{
    // Empty fields survive the split: "7\tyes\t00:01:02\t\t" still gives five, the last two empty.
    const QList<QByteArray> fields = line.split('\t');
    if ((fields.size() != 4 && fields.size() != 5) || !parseNumber(fields.at(0), id))
        return false;
    if (fields.at(1) == "yes")
        answer->supported = true;
    else if (fields.at(1) == "no")
        answer->supported = false;
    else
        return false;
    // A four-field answer has no tracks to store, so those left from an earlier use of *answer
    // must go.
    answer->tracks.clear();
    // Stops at the first field that does not unescape, so after false *answer may be partly
    // filled.
    return unescapeLineField(QString::fromUtf8(fields.at(2)), &answer->duration)
           && unescapeLineField(QString::fromUtf8(fields.at(3)), &answer->reason)
           && (fields.size() == 4 || unescapeLineField(QString::fromUtf8(fields.at(4)), &answer->tracks));
}

namespace {

constexpr char DropWord[] = "drop ";
constexpr char DroppedWord[] = "\tdropped";

} // namespace

QByteArray dropLine(quint64 id)
{
    return DropWord + QByteArray::number(id) + '\n';
}

bool parseDrop(const QByteArray &line, quint64 *id)
{
    // sizeof counts the closing zero byte, hence the minus 1: five characters are skipped and
    // "drop 12" leaves "12".
    return line.startsWith(DropWord) && parseNumber(line.mid(int(sizeof DropWord) - 1), id);
}

QByteArray droppedLine(quint64 id)
{
    return QByteArray::number(id) + DroppedWord + '\n';
}

bool parseDropped(const QByteArray &line, quint64 *id)
{
    // An ordinary answer whose last field is "dropped" is not taken for this one: tabs remain in
    // what is left, and parseNumber refuses them.
    return line.endsWith(DroppedWord) && parseNumber(line.chopped(int(sizeof DroppedWord) - 1), id);
}

} // namespace probeprotocol
