// Reads a file's length with MediaInfoLib, and writes the size text.
#include "MediaFacts.h"

#include "LengthText.h"
#include "NumberUtil.h"
#include "SourceFile.h"

#include <QFile>
#include <QLibrary>
#include <QLocale>

#include <cstddef>
#include <type_traits>

namespace {

// MediaInfoLib through its C interface. Off Windows the shared library is
// loaded when a length is first read, not with the program: with what it
// pulls in it would add a third to the start of a short program that never
// reads a length itself (kestrovid-cli leaves that to its probe helpers).
// The Windows build links it statically.
using MiChar = wchar_t;
using MiUInt64 = unsigned long long;
enum : int { MiStreamGeneral = 0 };
enum : int { MiInfoName = 0, MiInfoText = 1 };

#ifdef Q_OS_WIN
extern "C" {
void *MediaInfo_New();
void MediaInfo_Delete(void *);
const MiChar *MediaInfo_Option(void *, const MiChar *, const MiChar *);
size_t MediaInfo_Open_Buffer_Init(void *, MiUInt64, MiUInt64);
size_t MediaInfo_Open_Buffer_Continue(void *, unsigned char *, size_t);
MiUInt64 MediaInfo_Open_Buffer_Continue_GoTo_Get(void *);
size_t MediaInfo_Open_Buffer_Finalize(void *);
const MiChar *MediaInfo_Get(void *, int, size_t, const MiChar *, int, int);
void MediaInfo_Close(void *);
}
#endif

struct MediaInfoCalls
{
    void *(*create)() = nullptr;
    void (*destroy)(void *) = nullptr;
    const MiChar *(*option)(void *, const MiChar *, const MiChar *) = nullptr;
    size_t (*bufferInit)(void *, MiUInt64, MiUInt64) = nullptr;
    size_t (*bufferContinue)(void *, unsigned char *, size_t) = nullptr;
    MiUInt64 (*bufferGoToGet)(void *) = nullptr;
    size_t (*bufferFinalize)(void *) = nullptr;
    const MiChar *(*get)(void *, int, size_t, const MiChar *, int, int) = nullptr;
    void (*close)(void *) = nullptr;

    bool complete() const
    {
        return create && destroy && option && bufferInit && bufferContinue && bufferGoToGet && bufferFinalize && get
            && close;
    }
};

// Resolved once, by whichever thread reads a length first; null when the
// library cannot be had.
const MediaInfoCalls *mediaInfo()
{
    static const MediaInfoCalls *const calls = []() -> const MediaInfoCalls * {
        static MediaInfoCalls c;
#ifdef Q_OS_WIN
        c.create = MediaInfo_New;
        c.destroy = MediaInfo_Delete;
        c.option = MediaInfo_Option;
        c.bufferInit = MediaInfo_Open_Buffer_Init;
        c.bufferContinue = MediaInfo_Open_Buffer_Continue;
        c.bufferGoToGet = MediaInfo_Open_Buffer_Continue_GoTo_Get;
        c.bufferFinalize = MediaInfo_Open_Buffer_Finalize;
        c.get = MediaInfo_Get;
        c.close = MediaInfo_Close;
#else
        // Stays loaded for the program's life (QLibrary unloads only on unload()).
        QLibrary library(QStringLiteral("mediainfo"), 0);
        const auto resolve = [&library](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        };
        resolve(c.create, "MediaInfo_New");
        resolve(c.destroy, "MediaInfo_Delete");
        resolve(c.option, "MediaInfo_Option");
        resolve(c.bufferInit, "MediaInfo_Open_Buffer_Init");
        resolve(c.bufferContinue, "MediaInfo_Open_Buffer_Continue");
        resolve(c.bufferGoToGet, "MediaInfo_Open_Buffer_Continue_GoTo_Get");
        resolve(c.bufferFinalize, "MediaInfo_Open_Buffer_Finalize");
        resolve(c.get, "MediaInfo_Get");
        resolve(c.close, "MediaInfo_Close");
#endif
        if (!c.complete())
            return nullptr;
        // Only the length in milliseconds is read: the texts for people that
        // MediaInfoLib makes of every field cost half of its time, and are left out.
        c.option(nullptr, L"ReadByHuman", L"0");
        return &c;
    }();
    return calls;
}

// One reading, closed and freed however it ends.
class MediaInfoReading
{
public:
    explicit MediaInfoReading(const MediaInfoCalls &calls) : m_calls(calls), m_handle(calls.create()) {}
    ~MediaInfoReading()
    {
        if (m_handle) {
            m_calls.close(m_handle);
            m_calls.destroy(m_handle);
        }
    }
    MediaInfoReading(const MediaInfoReading &) = delete;
    MediaInfoReading &operator=(const MediaInfoReading &) = delete;

    void *handle() const { return m_handle; }

private:
    const MediaInfoCalls &m_calls;
    void *const m_handle;
};

} // namespace

QString GetMediaDuration(const QString &path)
{
    // The file is read here and handed to MediaInfoLib as buffers: the
    // library's own file opening goes through the C locale's encoding and
    // fails on non-ASCII names, and it would also take some names as URLs.
    QFile file;
    if (sourcefile::status(path).kind != sourcefile::Kind::Regular || !sourcefile::openForReading(file, path))
        return QString();
    const MediaInfoCalls *mi = mediaInfo();
    if (!mi)
        return QStringLiteral("Error");
    const MediaInfoReading reading(*mi);
    void *const handle = reading.handle();
    if (!handle)
        return QStringLiteral("Error");

    const qint64 size = file.size();
    mi->bufferInit(handle, MiUInt64(size), 0);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n <= 0)
            break;
        const size_t status = mi->bufferContinue(handle, reinterpret_cast<unsigned char *>(buffer.data()), size_t(n));
        if (status & 0x08) // finalised: the library has all it wants
            break;
        const MiUInt64 jump = mi->bufferGoToGet(handle);
        if (jump != MiUInt64(-1)) {
            if (!file.seek(qint64(jump)))
                break;
            mi->bufferInit(handle, MiUInt64(size), jump);
        }
    }
    mi->bufferFinalize(handle);

    const MiChar *text = mi->get(handle, MiStreamGeneral, 0, L"Duration", MiInfoText, MiInfoName);
    const QString answer = text ? QString::fromWCharArray(text).trimmed() : QString();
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
