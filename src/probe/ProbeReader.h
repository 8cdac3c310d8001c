#pragma once

#include "ProbeProtocol.h"

#include <QString>

// Reads one file as the encoder's probe does (libavformat's open and stream
// information) and its length as the file list shows it (MediaInfoLib).
// Anything but a plain file or a folder is never opened.
probeprotocol::Answer probeFile(const QString &path);

// Silences the library's console text; call once before probing.
void initProbeReader();
