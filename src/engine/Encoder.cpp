#include "Encoder.h"

#include "DataPaths.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

QString encoderProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ffmpeg.exe");
#else
    const QString name = QStringLiteral("ffmpeg");
#endif
    const QString fromEnv = qEnvironmentVariable("KESTROVID_FFMPEG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString beside = datapaths::programBesideExecutable(name);
    if (!beside.isEmpty())
        return beside;
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

bool encoderAvailable()
{
    const QString program = encoderProgram();
    const QFileInfo info(program);
    if (info.isAbsolute())
        return info.isFile() && info.isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList splitArguments(const QString &text)
{
    QStringList args;
    QString current;
    bool inWord = false;
    QChar quote; // the open quote character, or null
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
            continue;
        }
        if (quote == QLatin1Char('"')) {
            if (c == quote) {
                quote = QChar();
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()
                       && (text.at(i + 1) == QLatin1Char('"') || text.at(i + 1) == QLatin1Char('\\'))) {
                current += text.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c.isSpace()) {
            if (inWord) {
                args << current;
                current.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('\\') && i + 1 < text.size())
            current += text.at(++i);
        else
            current += c;
    }
    if (inWord)
        args << current;
    return args;
}

QString joinArguments(const QStringList &args)
{
    QStringList out;
    for (const QString &a : args) {
        bool plain = !a.isEmpty();
        for (const QChar c : a) {
            if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')
                || c == QLatin1Char('$') || c == QLatin1Char('`')) {
                plain = false;
                break;
            }
        }
        if (plain) {
            out << a;
        } else {
            QString quoted = a;
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
            out << QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return out.join(QLatin1Char(' '));
}

bool parseEncoderTime(const QString &text, double *seconds)
{
    // The encoder prints a small negative time for streams that start early.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts = (negative ? text.mid(1) : text).split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    double total = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || part.isEmpty() || v < 0 || !std::isfinite(v))
            return false;
        total = total * 60 + v;
    }
    *seconds = negative ? -total : total;
    return true;
}

qint64 roundHalfEven(double value)
{
    return static_cast<qint64>(std::nearbyint(value)); // default FE_TONEAREST is half to even
}
