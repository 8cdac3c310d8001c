#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

// A source file as the adder, the measuring and the probe helper see it:
// what is at its path, and the file opened for reading.
//   Linux: stat() and Qt's files on the name's own bytes (through
//   openablePath for a name that is not UTF-8).
//   Windows: the wide file calls on the \\?\ form of the absolute path, so
//   that a file named like a device (con.avi, nul.mkv, COM1.mp4 copied from
//   another system's disk) is the file and never the device, which Qt's file
//   classes open for such a name, and paths past 260 characters work.
namespace sourcefile {

enum class Kind { Missing, Denied, Regular, Folder, Pipe, Device, Socket, Other };

struct Status
{
    Kind kind = Kind::Missing;
    qint64 size = 0; // of a Regular file
};

// What is at the path, links followed. Never opens it, so never blocks.
Status status(const QString &path);

// Opens the source for reading (binary; others may go on reading and
// writing it) into file, which is not open. False when it cannot be opened,
// with why in problem ("permission denied" or the system's words) when given.
bool openForReading(QFile &file, const QString &path, QString *problem = nullptr);

} // namespace sourcefile
