#pragma once

#include <QString>
#include <QStringList>

// Where the program's own files are: the catalogs and the help page (data),
// helper programs, and programs looked for beside the executable. A build
// tree and a portable copy keep everything beside the executable; an install
// keeps data in ../share/kestrovid and helpers in ../libexec/kestrovid,
// relative to bin/. Beside the executable always comes first.
namespace datapaths {

// The folder of the running program (the current folder before an
// application object exists).
QString executableFolder();

// The folders searched for data, in order, for a program in `exeFolder`.
QStringList dataFolders(const QString &exeFolder);
// The data folder: the first of dataFolders() that holds presets.xml, else
// the executable's folder (so a missing catalog is reported there).
QString dataFolder(const QString &exeFolder);
QString dataFolder();
// A data file by name, in dataFolder().
QString dataFile(const QString &name);

// A helper program by its base name (".exe" is added on Windows): beside
// the executable, else in ../libexec/kestrovid. Returns the path beside the
// executable when neither exists, so that starting it fails the ordinary way.
QString helperProgram(const QString &exeFolder, const QString &name);
QString helperProgram(const QString &name);

// A program file beside the executable, or empty when there is none.
QString programBesideExecutable(const QString &name);

} // namespace datapaths
