#pragma once

#include "CliOptions.h"
#include "FormatCatalog.h"
#include "FormatState.h"

// Applies the format options of the command line to a format state that holds
// the saved (or first-start) choice, the way a user would pick them in the
// window's lists and fields. Returns false with a description when a value is
// not one the window would accept, or when the result names no output
// container at all.
bool applyCliFormat(const CliOptions &options, const FormatCatalog &catalog, FormatState *state, QString *error);
