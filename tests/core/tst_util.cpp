// The shared text, number and URL helpers.

#include "NumberUtil.h"
#include "PathUtil.h"
#include "TextUtil.h"
#include "UrlUtil.h"

#include <QDir>
#include <QTest>

// Checks the shared path, text, number and URL helpers against tables of input and expected
// output. Each `_data` slot fills rows that Qt Test hands one at a time to the slot of the same
// name, which reads them by column name with QFETCH, so names and types must agree in both. The
// slots share no state, so a row or a slot can run alone. A slot named like a helper hides it
// inside the class, which is why such helpers are called with a leading `::`.
class tst_Util : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extendedLengthPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive path") << "C:\\Videos\\con.mkv" << "\\\\?\\C:\\Videos\\con.mkv";
        QTest::newRow("forward slashes") << "Z:/tmp/a b/c.mp4" << "\\\\?\\Z:\\tmp\\a b\\c.mp4";
        // The dots must go before the prefix is added, because Windows takes an extended-length
        // path literally. Here `.` is dropped and `b\..` cancels out, which leaves `a\c.avi`.
        QTest::newRow("dots cleaned") << "C:\\a\\.\\b\\..\\c.avi" << "\\\\?\\C:\\a\\c.avi";
        QTest::newRow("drive root") << "D:\\" << "\\\\?\\D:\\";
        QTest::newRow("share") << "\\\\server\\share\\x.mkv" << "\\\\?\\UNC\\server\\share\\x.mkv";
        // From here on the text comes back unchanged: a prefix is not doubled, and device,
        // relative and Unix paths take none.
        QTest::newRow("already prefixed") << "\\\\?\\C:\\x" << "\\\\?\\C:\\x";
        QTest::newRow("device namespace") << "\\\\.\\NUL" << "\\\\.\\NUL";
        QTest::newRow("relative") << "videos\\a.mkv" << "videos\\a.mkv";
        QTest::newRow("unix path") << "/home/a.mkv" << "/home/a.mkv";
    }

    void extendedLengthPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(::extendedLengthPath(path), expected);
    }

    // The absolute form is made here, never by the system (which turns
    // con.avi into the console device): dots cleaned, relative paths from
    // the current folder.
    void extendedAbsolutePath()
    {
#ifndef Q_OS_WIN
        QSKIP("Windows paths");
#endif
        QCOMPARE(::extendedAbsolutePath(QStringLiteral("C:/v/../con.avi")), QStringLiteral("\\\\?\\C:\\con.avi"));
        QCOMPARE(::extendedAbsolutePath(QStringLiteral("sub\\..\\nul.mkv")),
                 QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/nul.mkv")));
    }

    // A name's bytes survive the trip to text and back, valid UTF-8 or not;
    // valid UTF-8 reads as it always has.
    void namesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("/v/clip.mp4") << "/v/clip.mp4";
        QTest::newRow("UTF-8") << QByteArray("/v/caf\xc3\xa9 \xf0\x9f\x98\x80.mp4")
                               << QString::fromUtf8("/v/caf\xc3\xa9 \xf0\x9f\x98\x80.mp4");
        // A byte that is not part of valid UTF-8 becomes the lone surrogate 0xDC00 plus the byte,
        // so 0xFF reads as U+DCFF. Valid UTF-8 cannot decode to a lone surrogate, which keeps the
        // way back unambiguous.
        QTest::newRow("no text") << QByteArray("a\xff\xfe.avi") << QString::fromUtf16(u"a\xdcff\xdcfe.avi");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QString::fromUtf16(u"caf\xdce9");
        QTest::newRow("a cut sequence") << QByteArray("x\xe2\x82") << QString::fromUtf16(u"x\xdce2\xdc82");
        // The literals are split because `e` is a hex digit and would otherwise be read as part of
        // the escape before it.
        QTest::newRow("an overlong form") << QByteArray("\xc0\xaf" "etc") << QString::fromUtf16(u"\xdcc0\xdcaf" u"etc");
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << QString::fromUtf16(u"\xdced\xdca0\xdc80");
        QTest::newRow("past Unicode") << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf16(u"\xdcf4\xdc90\xdc80\xdc80");
    }
    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
#ifdef Q_OS_WIN
        QSKIP("Windows keeps names in UTF-16");
#endif
        QCOMPARE(pathFromLocal(bytes), text);
        QCOMPARE(localPath(text), bytes);
        // QString::fromUtf8 puts U+FFFD where it cannot decode, so invalid bytes differ after the
        // round trip. That gives the expected answer without a third column.
        QCOMPARE(holdsUndecodableBytes(text), QString::fromUtf8(bytes).toUtf8() != bytes);
    }

    void trimSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both ends") << "  libx264 " << "libx264";
        QTest::newRow("inner spaces stay") << " a b " << "a b";
        // Only the space character is trimmed. The tab and the line end shield the spaces next to
        // them.
        QTest::newRow("tabs and line ends stay") << "\t x \r\n" << "\t x \r\n";
        QTest::newRow("only spaces") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void trimSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::trimSpaces(text), expected);
    }

    // The two readers of a leading number differ on purpose: the format
    // lists' values are signed and may carry an exponent, a duration's parts
    // never do.
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("decimal");
        QTest::newRow("unit after") << "44.1 kHz" << 44.1 << 44.1;
        QTest::newRow("blanks first") << " \t22050" << 22050.0 << 22050.0;
        // leadingDecimal stops at the sign and so finds no digits, which gives 0.
        QTest::newRow("sign") << "-5" << -5.0 << 0.0;
        QTest::newRow("plus sign") << "+7s" << 7.0 << 0.0;
        QTest::newRow("exponent") << "1.5e3" << 1500.0 << 1.5;
        QTest::newRow("exponent without digits") << "2e" << 2.0 << 2.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2 << 1.2;
        QTest::newRow("point only") << "." << 0.0 << 0.0;
        QTest::newRow("no number") << "mn" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        QTest::newRow("duration part") << "12mn" << 12.0 << 12.0;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(double, decimal);
        QCOMPARE(leadingNumber(text), number);
        QCOMPARE(leadingDecimal(text), decimal);
    }

    void localFilesKeepsOrderAndLocalOnes()
    {
        // The blank in the first name must come back decoded, and the web address and the empty
        // URL must drop out without disturbing the order.
        const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/v/b clip.mp4")),
                               QUrl(QStringLiteral("https://example.org/x.mp4")),
                               QUrl::fromLocalFile(QStringLiteral("/v/a.avi")), QUrl()};
        QCOMPARE(localFiles(urls), (QStringList{QStringLiteral("/v/b clip.mp4"), QStringLiteral("/v/a.avi")}));
        QVERIFY(localFiles({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Util)
#include "tst_util.moc"
