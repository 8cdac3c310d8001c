#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

class QSettings;

// Where the settings store lives:
//  - a folder given to the location, or else the environment variable
//    KESTROVID_SETTINGS_DIR: the file Kestrovid.ini in that folder (any
//    platform; tests, and users who want a portable folder);
//  - otherwise on Windows the registry, with HKEY_LOCAL_MACHINE kept under
//    HKEY_CURRENT_USER (ordinary users cannot write the machine's hive);
//  - otherwise the file Holmbrake/Kestrovid.ini in the user's config folder
//    (on Linux $XDG_CONFIG_HOME, normally ~/.config).
class StoreLocation
{
public:
    StoreLocation() = default; // the variable, else the usual place
    explicit StoreLocation(const QString &directory) : m_directory(directory) {}

    // The folder of the store file; empty when the store is the Windows registry.
    QString directory() const;
    // The settings file; empty when the store is the Windows registry.
    QString filePath() const;
    // Where the window keeps its state (the list it keeps while it runs):
    // the store's own folder when one is given (KESTROVID_SETTINGS_DIR
    // included), else the user's application data folder.
    QString stateDirectory() const;

private:
    QString m_directory;
};

// Reads, writes and deletes text values under a key of a settings store that
// is organised like the registry: hive, key path ("\" between levels), value
// name ("*" is the key's unnamed value).
//
// Each call on its own opens the store and writes it back at once. Between
// beginBatch() and endBatch() the store is opened once and written once, at
// endBatch(): a load or a save of many values is one session.
//
// The unnamed value is kept under the name "(Default)", so that name cannot
// be used for a value of its own. What cannot be parsed in a damaged store
// file reads as missing, and the next write replaces the file. Nothing here
// reports an error: reads fall back to the default, writes and deletions
// return false.
class CRegister
{
public:
    explicit CRegister(const StoreLocation &location = StoreLocation());
    ~CRegister(); // ends an open batch
    CRegister(const CRegister &) = delete;
    CRegister &operator=(const CRegister &) = delete;

    const StoreLocation &location() const { return m_location; }

    // The predefined hive handles.
    static constexpr quint32 HKeyClassesRoot = 0x80000000u;
    static constexpr quint32 HKeyCurrentUser = 0x80000001u;
    static constexpr quint32 HKeyLocalMachine = 0x80000002u;
    static constexpr quint32 HKeyUsers = 0x80000003u;
    static constexpr quint32 HKeyCurrentConfig = 0x80000005u;

    // With a value name: deletes that value. With an empty one: deletes the
    // key sSection itself (as given, not normalised), unless it has subkeys.
    bool REGDeleteSetting(quint32 regHKEY, const QString &sSection, const QString &sKey);
    // The stored text (an empty one included), or sDefault when missing.
    QString REGGetSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sDefault);
    // Writes the text, creating missing keys; true when it was written (in a
    // batch: taken, to be written at its end).
    bool REGSaveSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sValue);

    // Drops one leading and then one trailing "\".
    static QString REGNormalizePath(const QString &path);

    // Batches nest; the outermost endBatch() writes what changed and tells
    // whether the store took it.
    void beginBatch();
    bool endBatch();

private:
    struct Store;
    bool open(quint32 regHKEY, Store *store) const;
    Store *storeFor(quint32 regHKEY, std::unique_ptr<Store> *own);
    void written(Store *store) const;

    StoreLocation m_location;
    int m_batchDepth = 0;
    std::map<quint32, std::unique_ptr<Store>> m_batch; // the stores open in the batch, by hive
};

// Holds a batch of a register for one scope.
class RegisterBatch
{
public:
    explicit RegisterBatch(CRegister &reg) : m_reg(reg) { m_reg.beginBatch(); }
    ~RegisterBatch() { m_reg.endBatch(); }
    RegisterBatch(const RegisterBatch &) = delete;
    RegisterBatch &operator=(const RegisterBatch &) = delete;

private:
    CRegister &m_reg;
};
