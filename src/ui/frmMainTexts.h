#pragma once

// Texts and sizes shared by the files of frmMain.

#include <QString>

namespace frmmain {

inline const QString kStop = QStringLiteral("Stop");
inline const QString kConvertAll = QStringLiteral("Convert All");
inline const QString kConvertSelected = QStringLiteral("Convert Selected");

// Window geometry in twips.
constexpr int kMainWidth = 10920;
constexpr int kMainHeight = 8655;

} // namespace frmmain
