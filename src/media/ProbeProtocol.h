#pragma once

#include <QByteArray>
#include <QString>

// The line protocol between the file adder and kestrovid-probe.
//
// A request is one line: the request's number (decimal), a tab and the path.
// An answer is one line of five fields separated by tabs: the number of the
// request it answers, "yes" or "no" (whether the encoder's library reads the
// file), the length text of the file list, the reason when it cannot be
// read, and the file's tracks (TrackMap.h's text form; empty when not
// known). An answer of the first four fields alone has no tracks. Answers
// come in the order of the requests, so a reader may send several requests before the first answer; the number tells a late or extra
// answer from the one expected. In every text field a backslash, a line end,
// a carriage return and a tab are escaped (LineEscape.h).
//
// "drop <number>" withdraws a request sent earlier. A helper that has not
// started on it answers "<number>\tdropped" instead of reading the file; one
// that has started on it or answered it already passes the drop over. So
// every request still gets exactly one line back, in order.
namespace probeprotocol {

struct Answer
{
    bool supported = true;
    QString duration;
    QString reason;
    QString tracks;
};

QByteArray requestLine(quint64 id, const QString &path); // with the line end
// False when the line is not a request. *id is set whenever the number reads,
// so that even a malformed request gets an answer the reader can place.
bool parseRequest(const QByteArray &line, quint64 *id, QString *path); // line without its end

QByteArray answerLine(quint64 id, const Answer &answer); // with the line end
// False for anything but a well-formed answer (line without its end).
bool parseAnswer(const QByteArray &line, quint64 *id, Answer *answer);

QByteArray dropLine(quint64 id); // with the line end
bool parseDrop(const QByteArray &line, quint64 *id); // line without its end
QByteArray droppedLine(quint64 id); // the answer to a drop taken in time, with the line end
bool parseDropped(const QByteArray &line, quint64 *id); // line without its end

} // namespace probeprotocol
