#pragma once

#include <QString>
#include <QStringList>

// Where the encoder program lives: $KESTROVID_FFMPEG, then ffmpeg in the
// application folder, then ffmpeg on PATH. Returns the bare name when none is
// found, so that starting it fails the ordinary way.
QString encoderProgram();

// Whether encoderProgram() names a program that can be started.
bool encoderAvailable();

// Why a program cannot be started, for a message: "File or command not
// found: <program> (<reason>)", and when the program is the one
// KESTROVID_FFMPEG names, the variable too.
QString programStartFailure(const QString &program);
