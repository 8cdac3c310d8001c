#pragma once

#include "FolderListing.h"

#include <QString>
#include <QStringList>

#include <functional>

class FileAdder;
class QFileDialog;
class QWidget;

// The open dialog and the folder picker, and the two add buttons' actions.
// Nothing here blocks: each dialog opens window-modal over its owner and
// deletes itself when closed; a callback runs only when the user chose
// something (cancelling does nothing and shows nothing).

// One entry of the open dialog's filter list.
struct OpenDialogFilter
{
    QString description;
    QStringList patterns; // "*.avi", ...
};
// The six entries in order; the first is selected when the dialog opens.
QList<OpenDialogFilter> openDialogFilters();
// The same as QFileDialog name filters: "Description (*.a *.b)".
QStringList openDialogNameFilters();

// Multi-select open dialog for existing files. onChosen gets the chosen
// files' full paths (platform separators) in the dialog's order.
QFileDialog *ShowOpen(QWidget *owner, const QStringList &nameFilters, const QString &title,
                      std::function<void(const QStringList &)> onChosen);

// Folder picker. onChosen gets the folder's path (platform separators, no
// trailing separator except for a root). newStyle allows making folders in
// the picker; without it the picker only picks.
QFileDialog *BrowseForFolder(QWidget *owner, const QString &title, bool newStyle,
                             std::function<void(const QString &)> onChosen);

// "Add Video File...": the open dialog titled "Select one or more video
// files"; the chosen files go to the adder as one choice.
QFileDialog *addFilesFromDialog(QWidget *owner, FileAdder *adder);

// "Add Folder...": the picker titled "Select folder to add"; the folder's
// plain files (with options.recursive those of its sub-folders too) go to the
// adder as one choice ("Selected Folder is empty." when it holds none).
QFileDialog *addFolderFromDialog(QWidget *owner, FileAdder *adder, const FolderListingOptions &options = {});
