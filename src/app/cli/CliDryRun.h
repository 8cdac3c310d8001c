#pragma once

#include "FileListModel.h"
#include "OutputNaming.h"

#include <QString>
#include <QVector>

// One path as the command line gave it to the adder.
struct DryRunFile
{
    QString source;
    bool added = false; // a row was appended for it
    bool skipped = false; // a non-video found in a folder: "Skipped"
    QString doneOutput; // converted by an earlier run (the journal): "Skipped (done)" and its output
};

// The output a conversion started now would write to, without creating the
// folder: a missing folder holds no names yet, so the plain name is the one.
// Empty when no folder is set.
QString dryRunOutputPath(const OutputFolderChoice &folder, const QString &source, const QString &extension);

// Prints STATUS<TAB>SOURCE<TAB>OUTPUT<TAB>DURATION per file on standard
// output: the status the file's row starts from ("Waiting Conversion",
// "Unkown Format"), "Skipped", "Skipped (done)" or "Refused", the output for a file the batch would
// convert, and the row's length text. Paths are escaped as escapeLineField does.
void printDryRun(const QVector<DryRunFile> &files, const FileListModel &list, const OutputFolderChoice &folder,
                 const QString &extension);
