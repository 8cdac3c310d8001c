// Reads a file's length with MediaInfoLib, and writes the size text.
#include "MediaFacts.h"

#include "LengthText.h"
#include "NumberUtil.h"
#include "SourceFile.h"

#include <MediaInfo/MediaInfo.h>

#include <QFile>
#include <QLocale>

namespace {

QString fromMediaInfo(const MediaInfoLib::String &s)
{
    return QString::fromStdWString(s);
}

} // namespace

QString GetMediaDuration(const QString &path)
{
    // The file is read here and handed to MediaInfoLib as buffers: the
    // library's own file opening goes through the C locale's encoding and
    // fails on non-ASCII names, and it would also take some names as URLs.
    QFile file;
    if (sourcefile::status(path).kind != sourcefile::Kind::Regular || !sourcefile::openForReading(file, path))
        return QString();

    // Only the length in milliseconds is read: the texts for people that
    // MediaInfoLib makes of every field cost half of its time, and are left out.
    static const bool rawFieldsOnly = [] {
        MediaInfoLib::MediaInfo::Option_Static(__T("ReadByHuman"), __T("0"));
        return true;
    }();
    Q_UNUSED(rawFieldsOnly);

    MediaInfoLib::MediaInfo mi;
    const qint64 size = file.size();
    mi.Open_Buffer_Init(static_cast<ZenLib::int64u>(size), 0);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n <= 0)
            break;
        const size_t status = mi.Open_Buffer_Continue(
            reinterpret_cast<const ZenLib::int8u *>(buffer.constData()), static_cast<size_t>(n));
        if (status & 0x08) // finalised: the library has all it wants
            break;
        const ZenLib::int64u jump = mi.Open_Buffer_Continue_GoTo_Get();
        if (jump != static_cast<ZenLib::int64u>(-1)) {
            if (!file.seek(static_cast<qint64>(jump)))
                break;
            mi.Open_Buffer_Init(static_cast<ZenLib::int64u>(size), jump);
        }
    }
    mi.Open_Buffer_Finalize();

    const QString answer = fromMediaInfo(
        mi.Get(MediaInfoLib::Stream_General, 0, __T("Duration"), MediaInfoLib::Info_Text, MediaInfoLib::Info_Name))
                               .trimmed();
    mi.Close();
    if (answer.isEmpty())
        return QStringLiteral("Error");
    bool ok = false;
    const double ms = answer.toDouble(&ok);
    if (!ok)
        return QStringLiteral("Error");
    return formatDurationMs(ms);
}

QString FormatFileSize(qint64 size)
{
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" Bytes");
    double quotient;
    QString unit;
    if (size < 1048576) {
        quotient = double(size) / 1024.0;
        unit = QStringLiteral(" KB");
    } else if (size < 1073741824) {
        quotient = double(size) / 1048576.0;
        unit = QStringLiteral(" MB");
    } else {
        quotient = double(size) / 1073741824.0;
        unit = QStringLiteral(" GB");
    }
    const double rounded = double(roundHalfEven(quotient * 100.0)) / 100.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(rounded, 'f', 2);
    const QString point = locale.decimalPoint();
    // Shortest form: the two decimals without trailing zeros.
    while (text.endsWith(locale.zeroDigit()))
        text.chop(locale.zeroDigit().size());
    if (text.endsWith(point))
        text.chop(point.size());
    return text + unit;
}
