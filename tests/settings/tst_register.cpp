// CRegister on a temporary store: reads, writes, deletions, the unnamed
// value, path forms, and stores that cannot be read.

#include "CRegister.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const quint32 HKLM = CRegister::HKeyLocalMachine;
// Passed as the default when reading back: getting it returned means the value is absent, which an
// empty string could not show because empty text can be stored.
const QString Dflt = QStringLiteral("<default>");
} // namespace

// Each test builds its own CRegister on a store in a temporary folder, which the constructor finds
// through KESTROVID_SETTINGS_DIR. The variable must therefore be set before the object is made.
class tst_Register : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void normalizePath_data();
    void normalizePath();
    void operations_data();
    void operations();
    void environmentRedirect();
    void usualPlace();
    void unreadableStore();
    void garbageStoreFile();
    void batchWritesOnceAtItsEnd();

private:
    // Owns the folder holding the store; replacing it deletes the previous store from disk.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_Register::initTestCase()
{
    // Points the standard locations at Qt's test folders, so usualPlace(), which drops the
    // redirect, does not resolve to the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_Register::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Set again before every test and row because environmentRedirect() and usualPlace() unset it.
    qputenv("KESTROVID_SETTINGS_DIR", m_dir->path().toLocal8Bit());
}

void tst_Register::cleanupTestCase()
{
    qunsetenv("KESTROVID_SETTINGS_DIR");
}

// Rows are C++ literals, so each doubled backslash below is a single character in the path.
void tst_Register::normalizePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("both ends") << "\\Software\\K\\" << "Software\\K";
    QTest::newRow("plain") << "Software\\K" << "Software\\K";
    // Two backslashes stand at either end and one remains at each: a single one is dropped per
    // end, not the whole run.
    QTest::newRow("one of each only") << "\\\\Software\\\\" << "\\Software\\";
    // The one character is both first and last; it may be removed once, and the second cut must
    // cope with an empty string.
    QTest::newRow("a lone backslash") << "\\" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_Register::normalizePath()
{
    QFETCH(QString, path);
    QFETCH(QString, normalized);
    QCOMPARE(CRegister::REGNormalizePath(path), normalized);
}

// A row is a small scenario: fill the store from setup, perform one operation, compare its result,
// then read one value back to see what the operation left behind.
void tst_Register::operations_data()
{
    QTest::addColumn<QStringList>("setup"); // "section|name|value", saved under HKEY_LOCAL_MACHINE
    QTest::addColumn<QString>("op");        // get, save, delete
    QTest::addColumn<uint>("hive");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // the default for get, the text for save
    // Holds the text read for get, and "true" or "false" for save and delete, so one column serves
    // all three.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("afterSection"); // then read this value back (HKEY_LOCAL_MACHINE)
    QTest::addColumn<QString>("afterName");
    QTest::addColumn<QString>("afterValue");

    const QString k = QStringLiteral("Software\\Holmbrake Kestrovid\\Settings");
    QTest::newRow("missing value reads the default")
        << QStringList() << "get" << uint(HKLM) << k << "txtOutPath" << "dflt" << "dflt" << k << "x" << Dflt;
    // The setup entry ends in a separator, so its third part is an empty string that really is
    // stored. It must not be mistaken for a missing value, which would give "dflt".
    QTest::newRow("stored empty text reads empty")
        << QStringList{k + "|txtOutPath|"} << "get" << uint(HKLM) << k << "txtOutPath" << "dflt" << "" << k
        << "txtOutPath" << "";
    QTest::newRow("saved text reads back")
        << QStringList() << "save" << uint(HKLM) << k << "v" << "x" << "true" << k << "v" << "x";
    QTest::newRow("last write wins")
        << QStringList{k + "|v|old"} << "save" << uint(HKLM) << k << "v" << "new" << "true" << k << "v" << "new";
    // Saved with the outer backslashes and read back without them: both spellings reach the same
    // key.
    QTest::newRow("backslashes around the path are dropped")
        << QStringList() << "save" << uint(HKLM) << "\\" + k + "\\" << "v" << "x" << "true" << k << "v" << "x";
    QTest::newRow("writing creates missing keys")
        << QStringList() << "save" << uint(HKLM) << "A\\B\\C\\D" << "v" << "y" << "true" << "A\\B\\C\\D" << "v" << "y";
    // Semicolon, equals sign, quotes, backslash, a non-ASCII letter and an @Variant() prefix can
    // all have a meaning of their own in a settings file; they must come back unchanged.
    QTest::newRow("texts kept as they are")
        << QStringList() << "save" << uint(HKLM) << k << "txtOutPath"
        << "C:\\Converted Files; a=b \"q\" \u00fc @Variant(0) true" << "true" << k << "txtOutPath"
        << "C:\\Converted Files; a=b \"q\" \u00fc @Variant(0) true";
    QTest::newRow("* is the unnamed value")
        << QStringList() << "save" << uint(HKLM) << k << "*" << "u" << "true" << k << "*" << "u";
    // The unnamed value is reached through "*" alone; "(Default)" is an ordinary name that nothing
    // was stored under.
    QTest::newRow("the unnamed value has no name")
        << QStringList{k + "|*|u"} << "get" << uint(HKLM) << k << "(Default)" << "dflt" << "dflt" << k << "*" << "u";
    QTest::newRow("delete a value")
        << QStringList{k + "|v|x", k + "|w|y"} << "delete" << uint(HKLM) << k << "v" << "" << "true" << k << "v" << Dflt;
    // Same deletion as the row before, but reading back the neighbour w.
    QTest::newRow("delete a value keeps the others")
        << QStringList{k + "|v|x", k + "|w|y"} << "delete" << uint(HKLM) << k << "v" << "" << "true" << k << "w" << "y";
    QTest::newRow("delete the unnamed value")
        << QStringList{k + "|*|u", k + "|w|y"} << "delete" << uint(HKLM) << k << "*" << "" << "true" << k << "*" << Dflt;
    QTest::newRow("delete a missing value")
        << QStringList{k + "|v|x"} << "delete" << uint(HKLM) << k << "nope" << "" << "false" << k << "v" << "x";
    // An empty name means the key itself, with all its values; w is read back to show that more
    // than v went.
    QTest::newRow("delete the key")
        << QStringList{k + "|v|x", k + "|w|y"} << "delete" << uint(HKLM) << k << "" << "" << "true" << k << "w" << Dflt;
    // Refusal must leave the key whole, so its own value v is still there afterwards.
    QTest::newRow("a key with subkeys is not deleted")
        << QStringList{"Software\\K|v|x", "Software\\K\\Sub|w|y"} << "delete" << uint(HKLM) << "Software\\K" << ""
        << "" << "false" << "Software\\K" << "v" << "x";
    // Unlike saving, deleting a key does not drop the outer backslashes, so this path matches no
    // key and the stored one survives.
    QTest::newRow("the key to delete is named as given")
        << QStringList{k + "|v|x"} << "delete" << uint(HKLM) << "\\" + k + "\\" << "" << "" << "false" << k << "v" << "x";
    QTest::newRow("delete a missing key")
        << QStringList() << "delete" << uint(HKLM) << "Software\\None" << "" << "" << "false" << k << "v" << Dflt;
    QTest::newRow("hives are kept apart")
        << QStringList{k + "|v|x"} << "get" << uint(CRegister::HKeyCurrentUser) << k << "v" << "dflt" << "dflt" << k
        << "v" << "x";
    // With a hive number the class does not know, reading falls back to the default and, in the
    // next row, saving reports false.
    QTest::newRow("unknown hive: no read")
        << QStringList{k + "|v|x"} << "get" << 0x12345u << k << "v" << "dflt" << "dflt" << k << "v" << "x";
    QTest::newRow("unknown hive: no write")
        << QStringList() << "save" << 0x12345u << k << "v" << "x" << "false" << k << "v" << Dflt;
    // The doubled backslash inside the path is refused, not collapsed: had it been, the read of
    // Software\K would find x.
    QTest::newRow("an empty level is no path")
        << QStringList() << "save" << uint(HKLM) << "Software\\\\K" << "v" << "x" << "false" << "Software\\K" << "v" << Dflt;
}

void tst_Register::operations()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, op);
    QFETCH(uint, hive);
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(QString, afterSection);
    QFETCH(QString, afterName);
    QFETCH(QString, afterValue);

    CRegister reg;
    // Entries are cut at every '|', so no section, name or value in setup may contain one, and all
    // three parts must be present. They go under HKEY_LOCAL_MACHINE whatever hive the row operates
    // on.
    for (const QString &s : setup) {
        const QStringList p = s.split(QLatin1Char('|'));
        QVERIFY(reg.REGSaveSetting(HKLM, p.at(0), p.at(1), p.at(2)));
    }
    QString got;
    // Any op other than get or save is run as a deletion, which ignores the value column.
    if (op == QLatin1String("get"))
        got = reg.REGGetSetting(hive, section, name, value);
    else if (op == QLatin1String("save"))
        got = reg.REGSaveSetting(hive, section, name, value) ? QStringLiteral("true") : QStringLiteral("false");
    else
        got = reg.REGDeleteSetting(hive, section, name) ? QStringLiteral("true") : QStringLiteral("false");
    QCOMPARE(got, result);
    // A fresh instance reads what the store holds.
    CRegister again;
    // Reads HKEY_LOCAL_MACHINE even when the operation used another hive, so a write refused for
    // an unknown hive is also shown not to have landed here.
    QCOMPARE(again.REGGetSetting(HKLM, afterSection, afterName, Dflt), afterValue);
}

void tst_Register::environmentRedirect()
{
    QTemporaryDir envDir;
    // Overrides the folder set by init(), so m_dir stays empty and can serve as the contrasting
    // store below.
    qputenv("KESTROVID_SETTINGS_DIR", envDir.path().toLocal8Bit());
    CRegister reg;
    QVERIFY(reg.REGSaveSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), QStringLiteral("x")));
    QCOMPARE(reg.location().filePath(), QDir(envDir.path()).filePath(QStringLiteral("Kestrovid.ini")));
    QVERIFY(QFile::exists(reg.location().filePath()));
    // The folder set by the program goes before the variable.
    CRegister given{StoreLocation(m_dir->path())};
    // The variable still points to envDir, where v is x. Reading the default proves that the
    // folder given to the constructor was used.
    QCOMPARE(given.REGGetSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), Dflt), Dflt);
    qunsetenv("KESTROVID_SETTINGS_DIR");
}

void tst_Register::usualPlace()
{
    qunsetenv("KESTROVID_SETTINGS_DIR");
#ifndef Q_OS_WIN
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no redirect the file moves into a Holmbrake subfolder of the configuration folder,
    // while a redirected store lies directly in the folder named.
    QCOMPARE(StoreLocation().filePath(), QDir(config).filePath(QStringLiteral("Holmbrake/Kestrovid.ini")));
#else
    // On Windows an empty path is expected here, so code using filePath() must allow for it.
    QVERIFY(StoreLocation().filePath().isEmpty());
#endif
}

void tst_Register::unreadableStore()
{
    // A folder where the file should be: nothing can be read or written.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Kestrovid.ini")));
    CRegister reg;
    // Reading has no way to report failure: an unreadable store looks like a missing value. The
    // write and the deletion below do return false.
    QCOMPARE(reg.REGGetSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), Dflt), Dflt);
    QVERIFY(!reg.REGSaveSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), QStringLiteral("x")));
    QVERIFY(!reg.REGDeleteSetting(HKLM, QStringLiteral("Software\\K"), QString()));
}

void tst_Register::garbageStoreFile()
{
    QFile f(QDir(m_dir->path()).filePath(QStringLiteral("Kestrovid.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray junk;
    // A fixed formula keeps the junk the same on every run. The bytes start 13, 252, 235; as 7919
    // is odd, every 256 in a row cover all byte values once, zero and line breaks included.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919 + 13) % 256));
    f.write(junk);
    f.close();
    CRegister reg;
    // Junk must read as an empty store, and must not stop the next save from working.
    QCOMPARE(reg.REGGetSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), Dflt), Dflt);
    QVERIFY(reg.REGSaveSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), QStringLiteral("x")));
    QCOMPARE(reg.REGGetSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), Dflt), QStringLiteral("x"));
    QVERIFY(reg.REGSaveSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("w"), QStringLiteral("y")));
    // Reads v again after saving w, to show that the second write kept the first.
    QCOMPARE(reg.REGGetSetting(HKLM, QStringLiteral("Software\\K"), QStringLiteral("v"), Dflt), QStringLiteral("x"));
}

void tst_Register::batchWritesOnceAtItsEnd()
{
    const QString k = QStringLiteral("Software\\K");
    CRegister reg;
    // Written before any batch, so it reaches the file at once and gives the batch something to
    // delete.
    QVERIFY(reg.REGSaveSetting(HKLM, k, QStringLiteral("old"), QStringLiteral("1")));
    // Whether the file holds the value line (the process's other readers
    // would see pending writes). Lines read "Software\\K\\v=x" (and end with
    // CR LF on Windows).
    auto fileHas = [&](const char *value) {
        // Also gives false when the file cannot be opened, so a negative check alone proves
        // little; the later check for old=1 shows that the file was there and readable.
        QFile f(reg.location().filePath());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The backslash put before the text ties the match to the whole value name: "v=x" matches
        // a line ending in "\v=x" but not one ending in "\rev=x". Trimming removes the CR.
        for (const QByteArray &l : lines)
            if (l.trimmed().endsWith(QByteArray("\\") + value))
                return true;
        return false;
    };
    {
        const RegisterBatch outer(reg);
        QVERIFY(reg.REGSaveSetting(HKLM, k, QStringLiteral("v"), QStringLiteral("x")));
        QVERIFY(reg.REGDeleteSetting(HKLM, k, QStringLiteral("old")));
        {
            // Ends before the outer batch does. That w=y is still not in the file afterwards shows
            // that closing a nested batch writes nothing.
            const RegisterBatch inner(reg);
            QVERIFY(reg.REGSaveSetting(HKLM, k, QStringLiteral("w"), QStringLiteral("y")));
        }
        // The batch sees its own changes; the file does not have them yet.
        QCOMPARE(reg.REGGetSetting(HKLM, k, QStringLiteral("v"), Dflt), QStringLiteral("x"));
        // The deletion is visible through reg although the file still holds old=1, as checked
        // below.
        QCOMPARE(reg.REGGetSetting(HKLM, k, QStringLiteral("old"), Dflt), Dflt);
        QVERIFY(!fileHas("v=x"));
        QVERIFY(!fileHas("w=y"));
        QVERIFY(fileHas("old=1"));
    }
    // The outer batch ended at the brace above, and both saves and the deletion reach the file
    // together.
    QVERIFY(fileHas("v=x"));
    QVERIFY(fileHas("w=y"));
    QVERIFY(!fileHas("old=1"));

    // A store that cannot be written fails every write of the batch, and its end.
    QVERIFY(QFile::remove(reg.location().filePath()));
    // The file has to be removed first, since a folder cannot be made under a name already taken.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Kestrovid.ini")));
    // Begun and ended by hand, not through RegisterBatch, because the result of endBatch() is
    // checked and a destructor could not return it.
    reg.beginBatch();
    QVERIFY(!reg.REGSaveSetting(HKLM, k, QStringLiteral("v"), QStringLiteral("x")));
    // The refused value must not linger as a pending change, or this read would give x.
    QCOMPARE(reg.REGGetSetting(HKLM, k, QStringLiteral("v"), Dflt), Dflt);
    QVERIFY(reg.endBatch()); // nothing was taken, so nothing failed to be written
}

QTEST_GUILESS_MAIN(tst_Register)
#include "tst_register.moc"
