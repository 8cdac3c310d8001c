#include "Translations.h"

#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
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

QString install(QCoreApplication *app)
{
    const QLocale locale = QLocale::system();
    auto *own = new QTranslator(app);
    if (!own->load(locale, QStringLiteral("kestrovid"), QStringLiteral("_"), folder(datapaths::executableFolder()))) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (OK, Cancel, Show Details...), where the system has them.
    auto *qt = new QTranslator(app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return own->language();
}

} // namespace translations
