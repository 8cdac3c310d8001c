#pragma once

#include <QString>

// Texts that are kept (a row's error line, the saved list) stay English, so
// that a list saved in one language reads right in another; they are put in
// the user's language only where they are shown.
namespace showntext {

// `stored` in the installed language when it is one of the program's own
// kept texts (their placeholders filled as they were); any other text (the
// encoder's own words) comes back as it is.
QString shown(const QString &stored);

} // namespace showntext
