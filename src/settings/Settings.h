#pragma once

#include "CRegister.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "SegmentPlan.h"

#include <QString>
#include <QVector>

// The user's output folder and format choices, kept in the settings store
// between runs. No widgets: the window binds these to its controls, the
// command-line program reads them as they are.
namespace Settings {

// Where the values live: this key under HKEY_LOCAL_MACHINE (see CRegister
// for where that is on each platform).
constexpr quint32 Hive = CRegister::HKeyLocalMachine;
QString key(); // "Software\Holmbrake Kestrovid\Settings"

struct Value
{
    QString name;         // the control's name, which is the value's name
    QString defaultValue; // used when the value is missing
};
// The 19 values in the order they are saved: the 17 of the output folder and
// the format, the "Include sub-folders" box of step 1, then "Conversions at
// once" (cmbJobs).
QVector<Value> table();

// The output folder part of the window.
struct OutputFolderState
{
    bool optOtherFolder = false;
    bool optSameFolder = false;
    QString txtOutPath;
    // Whether the path field and the Browse button take input. Loading sets
    // it from the option that ends up chosen; with none chosen it is kept.
    bool pathControlsEnabled = true;
};

// Applies every stored value (or its default) in the order that lets the
// preset cascade refill each list before its index is set. A value that does
// not fit (not a number, an index outside its list) is skipped on its own and
// leaves what was there; for cmbCategory, cmbOutVCodec and cmbOutFormat a
// stored -1 or an index one past a list that has entries gives that list's
// first-start choice instead. The summary is the caller's last step.
void Load(CRegister &reg, const FormatCatalog &catalog, OutputFolderState &folder, FormatState &format);

// Writes all 17 values in the table's order; single failed writes are
// ignored. The folder part (the first three) and the format part (the other
// fourteen) can be written on their own. Each load and each save is one
// batch of the register: the store is read once and written once.
void Save(CRegister &reg, const OutputFolderState &folder, const FormatState &format);
void SaveFolder(CRegister &reg, const OutputFolderState &folder);
void SaveFormat(CRegister &reg, const FormatState &format);

// The "Include sub-folders" box (chkSubFolders, "True"/"False", off on first
// start). Loading leaves *on as it is when the stored text does not fit.
void LoadSubFolders(CRegister &reg, bool *on);
void SaveSubFolders(CRegister &reg, bool on);
// "Conversions at once": 0 is Auto, 1 to MaxJobsChoice a fixed count. Stored
// as "Auto" or the number; Auto on first start.
constexpr int JobsAuto = 0;
constexpr int MaxJobsChoice = 4;
// "Auto" (any case) or a whole number from 1 to MaxJobsChoice.
bool parseJobs(const QString &text, int *choice);
QString jobsText(int choice);
// The stored choice; a stored value that does not fit leaves current.
int LoadJobs(CRegister &reg, int current = JobsAuto);
void SaveJobs(CRegister &reg, int choice);

// "Segments of a file at once" (cmbSegments): Auto, Off or the most
// segment encoders of one file at once. Stored as "Auto", "Off" or the
// number; Auto on first start. A stored value that does not fit leaves current.
SegmentsChoice LoadSegments(CRegister &reg, const SegmentsChoice &current = SegmentsChoice());
void SaveSegments(CRegister &reg, const SegmentsChoice &choice);
QString segmentsText(const SegmentsChoice &choice);

// Deletes the whole key, so that the next Load gives the first-start choices.
bool Delete(CRegister &reg);

// "True"/"False" (any case) or a number (non-zero is true).
bool parseOption(const QString &text, bool *value);

} // namespace Settings
