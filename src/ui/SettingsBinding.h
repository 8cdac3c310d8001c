#pragma once

#include "CRegister.h"
#include "Settings.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;
class FormatPanel;

// The window side of the settings: the stored values applied to, and taken
// from, the output folder controls and the format panel. A control left
// nullptr is left out.
class SettingsBinding
{
public:
    struct FolderControls
    {
        QRadioButton *other = nullptr;  // optOtherFolder
        QRadioButton *same = nullptr;   // optSameFolder
        QLineEdit *path = nullptr;      // txtOutPath
        QAbstractButton *browse = nullptr; // cmdBrowse
        QAbstractButton *subFolders = nullptr; // chkSubFolders, beside "Add Folder..."
    };

    // jobs: the "Conversions at once" list (cmbJobs), its entries Auto, 1 ... 4
    // in that order; segments: the "Segments of a file" list (cmbSegments),
    // its entries segmentsEntries().
    SettingsBinding(const FolderControls &folder, FormatPanel *panel, QComboBox *jobs = nullptr,
                    QComboBox *segments = nullptr);

    // The controls under root by the names their values are saved under
    // (optOtherFolder, optSameFolder, txtOutPath, cmdBrowse, chkSubFolders,
    // cmbJobs, cmbSegments), and the format
    // panel under root (root itself included). The one place that maps saved
    // names to controls.
    static SettingsBinding fromNames(QWidget *root);

    // Applies the stored choices (or the first-start ones), then writes the
    // format summary (FormatPanel::ShowFormatSummary).
    void load(CRegister &reg) const;
    // Writes all 19 values. Without the three folder controls (or the panel,
    // the sub-folder box or the jobs list), their values keep what the store holds.
    void save(CRegister &reg) const;
    // "Restore Defaults": deletes the stored settings, then loads again.
    void restoreDefaults(CRegister &reg) const;

private:
    FolderControls m_folder;
    FormatPanel *m_panel;
    QComboBox *m_jobs;
    QComboBox *m_segments;
};

// The same on the controls found by name under root (see fromNames), with
// the usual store.
void LoadSettings(QWidget *root, CRegister &reg);
void LoadSettings(QWidget *root);
void SaveSettings(QWidget *root, CRegister &reg);
void SaveSettings(QWidget *root);
void RestoreDefaults(QWidget *root, CRegister &reg);
void RestoreDefaults(QWidget *root);

// The entries of the "Segments of a file" list in their stored forms: Auto,
// Off, 2, 4, 6, 8.
QStringList segmentsEntries();
// Fills a segments list: each entry shows its text in the user's language
// and carries its stored form.
void addSegmentsEntries(QComboBox *list);
// The choice a segments list shows.
SegmentsChoice segmentsChoiceOf(const QComboBox *list);
