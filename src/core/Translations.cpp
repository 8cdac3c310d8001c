// Loads the program's own translations and Qt's for the user's language.
#include "Translations.h"

#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace translations {

QString folder(const QString &exeFolder)
{
    return QDir(datapaths::dataFolder(exeFolder)).filePath(QStringLiteral("translations"));
}

QStringList shippedLanguages(const QString &exeFolder)
{
    QStringList languages;
    const QStringList files =
        QDir(folder(exeFolder)).entryList({QStringLiteral("kestrovid_*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        languages << QFileInfo(file).completeBaseName().mid(int(qstrlen("kestrovid_")));
    return languages;
}

namespace {

// What install() put in place, so that a later call replaces it.
QPointer<QTranslator> g_own;
QPointer<QTranslator> g_qt;
QString g_language;

} // namespace

QString install(QCoreApplication *app)
{
    return install(app, QLocale::system());
}

QString install(QCoreApplication *app, const QLocale &locale)
{
    delete g_own; // a translator removes itself from the application
    delete g_qt;
    g_language.clear();
    auto *own = new QTranslator(app);
    if (!own->load(locale, QStringLiteral("kestrovid"), QStringLiteral("_"), folder(datapaths::executableFolder()))) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
    g_own = own;
    g_language = QFileInfo(own->filePath()).completeBaseName().mid(int(qstrlen("kestrovid_")));
    // Qt's own texts (OK, Cancel, Show Details...), where the system has them.
    auto *qt = new QTranslator(app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        g_qt = qt;
    } else {
        delete qt;
    }
    return own->language();
}

QString installedLanguage()
{
    return g_language;
}

QString localizedDataFile(const QString &name)
{
    const QString english = datapaths::dataFile(name);
    if (g_language.isEmpty())
        return english;
    // "Help.html" in de_AT: Help_de_AT.html, else Help_de.html.
    const QFileInfo info(english);
    QStringList languages{g_language};
    if (g_language.contains(QLatin1Char('_')))
        languages << g_language.section(QLatin1Char('_'), 0, 0);
    for (const QString &language : std::as_const(languages)) {
        const QString translated =
            info.dir().filePath(info.completeBaseName() + QLatin1Char('_') + language + QLatin1Char('.') + info.suffix());
        if (QFileInfo::exists(translated))
            return translated;
    }
    return english;
}

} // namespace translations
