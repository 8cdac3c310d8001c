#include "CRegister.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString g_storeDirectory;

const QString FileName = QStringLiteral("Kestrovid.ini");

QString hiveName(quint32 hive)
{
    switch (hive) {
    case CRegister::HKeyClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case CRegister::HKeyCurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case CRegister::HKeyLocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case CRegister::HKeyUsers: return QStringLiteral("HKEY_USERS");
    case CRegister::HKeyCurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: break;
    }
    return QString();
}

QString redirectedDirectory()
{
    if (!g_storeDirectory.isEmpty())
        return g_storeDirectory;
    return qEnvironmentVariable("KESTROVID_SETTINGS_DIR");
}

// Key path levels as store groups. Empty levels, and names the store would
// read as separators, make the path unusable.
bool keyGroups(const QString &path, QStringList *groups)
{
    groups->clear();
    if (path.isEmpty())
        return true;
    const QStringList levels = path.split(QLatin1Char('\\'));
    for (const QString &level : levels) {
        if (level.isEmpty() || level.contains(QLatin1Char('/')))
            return false;
        *groups << level;
    }
    return true;
}

} // namespace

struct CRegister::Store
{
    std::unique_ptr<QSettings> settings;
    QString prefix;      // groups in front of every key path
    QString unnamedName; // how the key's unnamed value is stored

    bool valueKey(const QString &section, const QString &name, QString *key) const
    {
        QStringList groups;
        if (!keyGroups(section, &groups))
            return false;
        // The stored name of the unnamed value is no name of its own.
        if (name == unnamedName)
            return false;
        const QString valueName = name == QLatin1String("*") ? unnamedName : name;
        if (valueName.isEmpty() || valueName.contains(QLatin1Char('/')) || valueName.contains(QLatin1Char('\\')))
            return false;
        groups << valueName;
        *key = prefix + groups.join(QLatin1Char('/'));
        return true;
    }
    bool ok() const { return settings->status() == QSettings::NoError; }
};

void CRegister::setStoreDirectory(const QString &directory)
{
    g_storeDirectory = directory;
}

QString CRegister::storeDirectory()
{
    const QString redirected = redirectedDirectory();
    if (!redirected.isEmpty())
        return redirected;
#ifdef Q_OS_WIN
    return QString();
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Holmbrake"));
#endif
}

QString CRegister::storeFilePath()
{
    const QString dir = storeDirectory();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(FileName);
}

bool CRegister::open(quint32 regHKEY, Store *store)
{
    const QString hive = hiveName(regHKEY);
    if (hive.isEmpty())
        return false;
    const QString file = storeFilePath();
    if (file.isEmpty()) {
#ifdef Q_OS_WIN
        // The machine's hive needs rights users rarely have: keep it per user.
        const QString root = regHKEY == HKeyLocalMachine ? QStringLiteral("HKEY_CURRENT_USER") : hive;
        store->settings = std::make_unique<QSettings>(root, QSettings::NativeFormat);
        store->prefix.clear();
        store->unnamedName = QStringLiteral("Default");
        return store->ok();
#else
        return false;
#endif
    }
    store->settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    store->prefix = hive + QLatin1Char('/');
    store->unnamedName = QStringLiteral("(Default)");
    return store->ok();
}

QString CRegister::REGNormalizePath(const QString &path)
{
    QString p = path;
    if (p.startsWith(QLatin1Char('\\')))
        p.remove(0, 1);
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

QString CRegister::REGGetSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sDefault)
{
    Store store;
    QString key;
    if (!open(regHKEY, &store) || !store.valueKey(REGNormalizePath(sSection), sKey, &key))
        return sDefault;
    const QVariant value = store.settings->value(key);
    if (!store.ok() || !value.isValid())
        return sDefault;
    return value.toString();
}

bool CRegister::REGSaveSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sValue)
{
    Store store;
    QString key;
    if (!open(regHKEY, &store) || !store.valueKey(REGNormalizePath(sSection), sKey, &key))
        return false;
    store.settings->setValue(key, sValue);
    store.settings->sync();
    // A file that could not be parsed has just been written anew: the
    // status tells of the read, the write went through.
    return store.settings->status() != QSettings::AccessError;
}

bool CRegister::REGDeleteSetting(quint32 regHKEY, const QString &sSection, const QString &sKey)
{
    Store store;
    if (!open(regHKEY, &store))
        return false;
    QSettings &s = *store.settings;
    if (!sKey.isEmpty()) {
        QString key;
        if (!store.valueKey(REGNormalizePath(sSection), sKey, &key) || !s.contains(key))
            return false;
        s.remove(key);
        s.sync();
        return store.ok();
    }
    // The key itself, named as given; the hive itself cannot be deleted.
    QStringList groups;
    if (sSection.isEmpty() || !keyGroups(sSection, &groups))
        return false;
    const QString group = store.prefix + groups.join(QLatin1Char('/'));
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    const bool hasSubkeys = !s.childGroups().isEmpty();
    s.endGroup();
    if (!store.ok() || !exists || hasSubkeys)
        return false;
    s.remove(group);
    s.sync();
    return store.ok();
}
