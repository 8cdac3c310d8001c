#pragma once

#include <QString>
#include <QStringList>

// Where the encoder program lives: $KESTROVID_FFMPEG, then ffmpeg in the
// application folder, then ffmpeg on PATH. Returns the bare name when none is
// found, so that starting it fails the ordinary way.
QString encoderProgram();

// Whether encoderProgram() names a program that can be started.
bool encoderAvailable();

// Splits an option text into arguments the way a POSIX shell would split
// words: blanks separate, '…' and "…" group, a backslash escapes the next
// character (outside single quotes). Nothing is expanded.
QStringList splitArguments(const QString &text);

// The inverse, for display: arguments joined with blanks, quoted when needed.
QString joinArguments(const QStringList &args);

// Reads an encoder time field: seconds ("12.34") or hours:minutes:seconds
// ("00:01:02.50"). Returns false for anything else, "N/A" included.
bool parseEncoderTime(const QString &text, double *seconds);

// Round half to even, as the old runtime did for every numeric conversion.
qint64 roundHalfEven(double value);
