#pragma once

#include <QString>

class FileListModel;

// The status word of a report or journal line. An added file's word is its
// row's status text (the list's one mapping from state to words); the
// words of files that have no row are the command line's own.
enum class ReportStanding {
    Row,      // added: the row's status text
    Done,     // converted by an earlier run: "Skipped (done)"
    Skipped,  // a folder's file of an excluded type: "Skipped"
    Refused,  // refused, or no row: "Refused"
};
QString reportStatus(ReportStanding standing, const FileListModel *list = nullptr, int row = -1);
