#pragma once

#include <QByteArray>
#include <QString>

// The line protocol between the file adder and kestrovid-probe.
//
// A request is one line: the path. An answer is one line of three fields
// separated by tabs: "yes" or "no" (whether the encoder's library reads the
// file), the length text of the file list, and the reason when it cannot be
// read. In every field a backslash, a line end, a carriage return and a tab
// are written as "\\", "\n", "\r" and "\t".
namespace probeprotocol {

struct Answer
{
    bool supported = true;
    QString duration;
    QString reason;
};

QString escapeField(const QString &text);
// False for a lone backslash at the end or an unknown escape.
bool unescapeField(const QString &text, QString *out);

QByteArray requestLine(const QString &path); // with the line end
bool parseRequest(const QByteArray &line, QString *path); // line without its end

QByteArray answerLine(const Answer &answer); // with the line end
// False for anything but a well-formed answer (line without its end).
bool parseAnswer(const QByteArray &line, Answer *answer);

} // namespace probeprotocol
