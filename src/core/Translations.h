#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QLocale;

// The program in the user's language: its own texts from
// kestrovid_<language>.qm (the data folder's translations/: beside the
// executable in a build tree, ../share/kestrovid/translations installed) and
// Qt's own (the buttons of message boxes and dialogs). English, the source
// of every text, needs no file. Report lines and saved values never change
// with the language.
namespace translations {

// The folder of the program's .qm files, for a program in `exeFolder`.
QString folder(const QString &exeFolder);
// The languages shipped ("de", "fr"), from the files in folder().
QStringList shippedLanguages(const QString &exeFolder);

// Installs the translators for the system's language (QLocale::system(),
// which follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG). Returns the
// language installed, or an empty text for English.
QString install(QCoreApplication *app);
// The same for `locale`; a second call replaces what the first installed.
QString install(QCoreApplication *app, const QLocale &locale);

// The language of the installed translation, as its file names it ("de",
// "fr"); empty for English.
QString installedLanguage();

// A data file in the installed language: "Help.html" is Help_de.html in
// German where the data folder has it, else Help.html.
QString localizedDataFile(const QString &name);

} // namespace translations
