#pragma once

// Texts and sizes shared by the files of frmMain.

#include <QtGlobal>

namespace frmmain {

// Source texts of frmMain; shown through tr().
inline const char *const kStop = QT_TRANSLATE_NOOP("frmMain", "Stop");
inline const char *const kConvertAll = QT_TRANSLATE_NOOP("frmMain", "Convert All");
inline const char *const kConvertSelected = QT_TRANSLATE_NOOP("frmMain", "Convert Selected");

// Window geometry in twips.
constexpr int kMainWidth = 10920;
constexpr int kMainHeight = 8655;

} // namespace frmmain
