#pragma once

#include "FolderListing.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class FileAdder;

// What the window program settles before its window exists: whether there
// is a display to show it on, and which paths from the command line go into
// the list.
namespace startup {

// Whether the window can open: a display (X11 DISPLAY or WAYLAND_DISPLAY) for
// the platform Qt would use, or a platform chosen (QT_QPA_PLATFORM or
// -platform) that needs none, such as offscreen, minimal or vnc. `args` are
// the raw arguments after the program name.
bool displayAvailable(const QProcessEnvironment &env, const QStringList &args);

// The paragraph printed instead of opening the window. Started from a
// source tree's build (run.sh two folders up) it names ./run.sh and the
// command-line program relative to that tree, word for word as run.sh does;
// elsewhere it names the programs by their full paths.
QString noDisplayText(const QString &exeFolder);

// What the raw arguments ask of the window program before it starts.
enum class Request { Run, Help, Version };
Request requestOf(const QStringList &args);
QString usageText();

// Paths given on the command line, in order, as a drop on the list would
// bring them: files through the drop road, each folder through the folder
// road, listed as folderOptions says. Relative paths are taken from
// `workingFolder`; file: URLs are read as their local paths. "--" ends the
// options; options before it are returned in *unknown and not added.
void addStartupPaths(FileAdder *adder, const QStringList &args, const QString &workingFolder,
                     const FolderListingOptions &folderOptions = {}, QStringList *unknown = nullptr);

} // namespace startup
