#include "ProbeReader.h"

#include "FailureLine.h"
#include "MediaFacts.h"
#include "PathUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

void initProbeReader()
{
    av_log_set_level(AV_LOG_QUIET);
}

probeprotocol::Answer probeFile(const QString &path)
{
    probeprotocol::Answer answer;
    const QString absolute = QFileInfo(path).absoluteFilePath();
#ifdef Q_OS_WIN
    // FFmpeg takes UTF-8 names there; the prefix opens con.mkv as a file and
    // lifts the 260-character limit, as for the encoder.
    const QByteArray local = extendedLengthPath(QDir::toNativeSeparators(absolute)).toUtf8();
#else
    const QByteArray local = QFile::encodeName(absolute);

    struct stat st;
    if (::stat(local.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A pipe or a device would block or never end: the adder keeps
        // these away, and this never opens one either.
        answer.reason = QStringLiteral("not a plain file");
        return answer;
    }
#endif

    // The encoder opens its input the same way: the path as a URL of the
    // file protocol, stream information read when the open works. Only a
    // failed open whose error says the data is unreadable counts as "no".
    AVFormatContext *context = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    const int opened = avformat_open_input(&context, local.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        answer.reason = errorText(opened);
        // Judged as the encoder's own failure line for this input would be.
        answer.supported = !saysUnknownFormat(path + QStringLiteral(": ") + answer.reason, path);
    } else {
        const int found = avformat_find_stream_info(context, nullptr);
        if (found < 0)
            answer.reason = QStringLiteral("could not find codec parameters: ") + errorText(found);
        avformat_close_input(&context);
    }

    answer.duration = GetMediaDuration(path);
    return answer;
}
