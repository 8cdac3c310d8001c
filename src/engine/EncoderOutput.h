#pragma once

#include <QString>

// Reads an encoder time field: seconds ("12.34") or hours:minutes:seconds
// ("00:01:02.50"). Returns false for anything else, "N/A" included.
bool parseEncoderTime(const QString &text, double *seconds);
