#pragma once

#include "CRegister.h"
#include "Settings.h"

class QWidget;
class FormatPanel;

// The window side of the settings: the stored values applied to, and taken
// from, the controls found by objectName under `root` (the main window):
// optOtherFolder, optSameFolder (QRadioButton), txtOutPath (QLineEdit),
// cmdBrowse (any QAbstractButton), and the FormatPanel's controls. Controls
// that are missing under root are left out.

// Applies the stored choices (or the first-start ones), then writes the
// format summary (FormatPanel::ShowFormatSummary).
void LoadSettings(QWidget *root, CRegister &reg);
void LoadSettings(QWidget *root);

// Writes all 17 values. Without the three folder controls (or the panel)
// under root, their values keep what the store holds.
void SaveSettings(QWidget *root, CRegister &reg);
void SaveSettings(QWidget *root);

// "Restore Defaults": deletes the stored settings, then loads again.
void RestoreDefaults(QWidget *root, CRegister &reg);
void RestoreDefaults(QWidget *root);

// The format panel under root (root itself included), or nullptr.
FormatPanel *findFormatPanel(QWidget *root);
