// The registry-shaped settings store: read, write and delete values, in batches.
#include "CRegister.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The hives share this one file; open() keeps them apart by putting a group named after the hive
// in front of each key path.
const QString FileName = QStringLiteral("Kestrovid.ini");

// An unknown number, such as 0x80000004, gives an empty name, which open() takes as a refusal.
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

// Key path levels as store groups. Empty levels, and names the store would
// read as separators, make the path unusable.
bool keyGroups(const QString &path, QStringList *groups)
{
    // Cleared first, so an empty path succeeds with no levels and means the hive itself. "A\\B"
    // splits into "A", "" and "B" and is refused; the list may then hold the levels before the bad
    // one, so callers must not use it.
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

// One open session on one hive. The same calls work on the registry and on the file because open()
// puts the differences into prefix and unnamedName.
struct CRegister::Store
{
    std::unique_ptr<QSettings> settings;
    QString prefix;      // groups in front of every key path
    QString unnamedName; // how the key's unnamed value is stored
    // Set by written(). endBatch() passes over stores that were only read.
    bool changed = false;

    // Builds the full store key. In the file, hive HKEY_LOCAL_MACHINE, section "Software\App" and
    // name "*" give "HKEY_LOCAL_MACHINE/Software/App/(Default)". *key is set only on success.
    bool valueKey(const QString &section, const QString &name, QString *key) const
    {
        QStringList groups;
        if (!keyGroups(section, &groups))
            return false;
        // The stored name of the unnamed value is no name of its own.
        if (name == unnamedName)
            return false;
        const QString valueName = name == QLatin1String("*") ? unnamedName : name;
        // A separator inside a name would move the value into another group, so such names are
        // refused, as is an empty one.
        if (valueName.isEmpty() || valueName.contains(QLatin1Char('/')) || valueName.contains(QLatin1Char('\\')))
            return false;
        groups << valueName;
        *key = prefix + groups.join(QLatin1Char('/'));
        return true;
    }
    bool ok() const { return settings->status() == QSettings::NoError; }
};

QString StoreLocation::directory() const
{
    if (!m_directory.isEmpty())
        return m_directory;
    // Read anew at each call, so a change of the variable affects the next store opened, not one
    // already open in a batch.
    const QString redirected = qEnvironmentVariable("KESTROVID_SETTINGS_DIR");
    if (!redirected.isEmpty())
        return redirected;
#ifdef Q_OS_WIN
    return QString();
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Holmbrake"));
#endif
}

QString StoreLocation::stateDirectory() const
{
    if (!m_directory.isEmpty())
        return m_directory;
    const QString redirected = qEnvironmentVariable("KESTROVID_SETTINGS_DIR");
    if (!redirected.isEmpty())
        return redirected;
    // This folder depends on the application's name, which has to be set before the first call.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString StoreLocation::filePath() const
{
    const QString dir = directory();
    // The empty case must be caught first: QDir takes an empty path as the working directory, and
    // the store would become a file there instead of the registry.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(FileName);
}

CRegister::CRegister(const StoreLocation &location)
    : m_location(location)
{
}

CRegister::~CRegister()
{
    // However many batches are still nested, a depth of 1 makes the single endBatch() the
    // outermost one, so the changes are written. Its result is lost here.
    if (m_batchDepth > 0) {
        m_batchDepth = 1;
        endBatch();
    }
}

void CRegister::beginBatch()
{
    // Only counts; a hive's store is opened by storeFor() when it is first used.
    ++m_batchDepth;
}

bool CRegister::endBatch()
{
    // A call without an open batch returns true and leaves the depth at 0. An inner end (depth 2
    // to 1) also returns true, which says nothing yet about the writing.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return true;
    bool ok = true;
    for (auto &[hive, store] : m_batch) {
        if (!store || !store->changed)
            continue;
        store->settings->sync();
        // The sync comes before this test, so one store's failure does not keep the later ones
        // from being written.
        ok = ok && store->settings->status() != QSettings::AccessError;
    }
    // Destroys the stores, so pointers that storeFor() returned during the batch end here.
    m_batch.clear();
    return ok;
}

// Returns the store for one call, or null when it cannot be opened. In a batch m_batch owns it and
// *own stays empty; otherwise *own does, so the caller must keep that variable alive while using
// the pointer.
CRegister::Store *CRegister::storeFor(quint32 regHKEY, std::unique_ptr<Store> *own)
{
    if (m_batchDepth > 0) {
        auto it = m_batch.find(regHKEY);
        if (it == m_batch.end()) {
            auto store = std::make_unique<Store>();
            if (!open(regHKEY, store.get()))
                store.reset(); // stays failed for the rest of the batch
            it = m_batch.emplace(regHKEY, std::move(store)).first;
        }
        return it->second.get();
    }
    *own = std::make_unique<Store>();
    return open(regHKEY, own->get()) ? own->get() : nullptr;
}

// After a change: written at once, or at the end of the batch.
void CRegister::written(Store *store) const
{
    // In a batch only this mark is made, and endBatch() does the writing.
    store->changed = true;
    if (m_batchDepth == 0)
        store->settings->sync();
}

bool CRegister::open(quint32 regHKEY, Store *store) const
{
    const QString hive = hiveName(regHKEY);
    if (hive.isEmpty())
        return false;
    const QString file = m_location.filePath();
    if (file.isEmpty()) {
#ifdef Q_OS_WIN
        // The machine's hive needs rights users rarely have: keep it per user.
        const QString root = regHKEY == HKeyLocalMachine ? QStringLiteral("HKEY_CURRENT_USER") : hive;
        // The root already stands for the hive, so no prefix is needed. HKeyLocalMachine and
        // HKeyCurrentUser therefore reach the same values here, while in the file each has a group
        // of its own.
        store->settings = std::make_unique<QSettings>(root, QSettings::NativeFormat);
        store->prefix.clear();
        // Qt's native format takes the name "Default" as the key's unnamed value.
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
    // "\A\B\" becomes "A\B" and "\" becomes empty. Of a doubled separator one is left, and
    // keyGroups() then refuses the path for its empty level.
    QString p = path;
    if (p.startsWith(QLatin1Char('\\')))
        p.remove(0, 1);
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

QString CRegister::REGGetSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sDefault)
{
    std::unique_ptr<Store> own;
    Store *store = storeFor(regHKEY, &own);
    QString key;
    if (!store || !store->valueKey(REGNormalizePath(sSection), sKey, &key))
        return sDefault;
    // A missing value comes back invalid, a stored empty text does not; that is how the two are
    // told apart.
    const QVariant value = store->settings->value(key);
    if (!store->ok() || !value.isValid())
        return sDefault;
    return value.toString();
}

bool CRegister::REGSaveSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sValue)
{
    std::unique_ptr<Store> own;
    Store *store = storeFor(regHKEY, &own);
    QString key;
    if (!store || !store->valueKey(REGNormalizePath(sSection), sKey, &key))
        return false;
    store->settings->setValue(key, sValue);
    written(store);
    // A file that could not be parsed has just been written anew: the
    // status tells of the read, the write went through.
    return store->settings->status() != QSettings::AccessError;
}

bool CRegister::REGDeleteSetting(quint32 regHKEY, const QString &sSection, const QString &sKey)
{
    std::unique_ptr<Store> own;
    Store *store = storeFor(regHKEY, &own);
    if (!store)
        return false;
    QSettings &s = *store->settings;
    if (!sKey.isEmpty()) {
        QString key;
        // remove() does not tell whether there was anything to remove, so a missing value is found
        // out beforehand.
        if (!store->valueKey(REGNormalizePath(sSection), sKey, &key) || !s.contains(key))
            return false;
        s.remove(key);
        written(store);
        return store->ok();
    }
    // The key itself, named as given; the hive itself cannot be deleted.
    QStringList groups;
    // Without the test for an empty section the group would be the bare prefix, and removing it
    // would take the whole hive. As the path is not normalised, "\Software" is refused for its
    // empty first level.
    if (sSection.isEmpty() || !keyGroups(sSection, &groups))
        return false;
    const QString group = store->prefix + groups.join(QLatin1Char('/'));
    // Inside the group the child lists name only what lies directly under this key. The group must
    // be ended before remove(), which would otherwise look for the full path below it.
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    const bool hasSubkeys = !s.childGroups().isEmpty();
    s.endGroup();
    // remove() takes everything below a group with it, so a key with subkeys has to be turned away
    // here.
    if (!store->ok() || !exists || hasSubkeys)
        return false;
    s.remove(group);
    written(store);
    return store->ok();
}
