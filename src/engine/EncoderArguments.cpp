// Splits and joins encoder option texts; the path form the encoder is given.
#include "EncoderArguments.h"

#include "PathUtil.h"

#include <QDir>
#include <QFileInfo>

QString encoderPath(const QString &path)
{
#ifdef Q_OS_WIN
    // The prefix lets the encoder open con.mkv as a file, and paths longer
    // than 260 characters.
    return extendedAbsolutePath(path);
#else
    // A name that is not UTF-8 is handed over as a link to it.
    return QDir::toNativeSeparators(QFileInfo(openablePath(QFileInfo(path).absoluteFilePath())).absoluteFilePath());
#endif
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
