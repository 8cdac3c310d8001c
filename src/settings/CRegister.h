#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QSettings;

// Reads, writes and deletes text values under a key of a settings store that
// is organised like the registry: hive, key path ("\" between levels), value
// name ("*" is the key's unnamed value).
//
// Where the store lives:
//  - a folder given with setStoreDirectory(), or else the environment
//    variable KESTROVID_SETTINGS_DIR: the file Kestrovid.ini in that folder
//    (any platform; tests, and users who want a portable folder);
//  - otherwise on Windows the registry, with HKEY_LOCAL_MACHINE kept under
//    HKEY_CURRENT_USER (ordinary users cannot write the machine's hive);
//  - otherwise the file Holmbrake/Kestrovid.ini in the user's config folder
//    (on Linux $XDG_CONFIG_HOME, normally ~/.config).
//
// The unnamed value is kept under the name "(Default)", so that name cannot
// be used for a value of its own. What cannot be parsed in a damaged store
// file reads as missing, and the next write replaces the file. Nothing here
// reports an error: reads fall back to the default, writes and deletions
// return false.
class CRegister
{
public:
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
    // Writes the text, creating missing keys; true when it was written.
    bool REGSaveSetting(quint32 regHKEY, const QString &sSection, const QString &sKey, const QString &sValue);

    // Drops one leading and then one trailing "\".
    static QString REGNormalizePath(const QString &path);

    // Redirects the store into a folder (empty: back to the usual place).
    static void setStoreDirectory(const QString &directory);
    static QString storeDirectory();
    // The settings file in use; empty when the store is the Windows registry.
    static QString storeFilePath();

private:
    struct Store;
    static bool open(quint32 regHKEY, Store *store);
};
