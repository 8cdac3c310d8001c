// Reads one file as the encoder's probe does and gives the helper's answer.
#include "ProbeReader.h"

#include "FailureLine.h"
#include "LengthText.h"
#include "MediaFacts.h"
#include "PathUtil.h"
#include "TrackMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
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

// A stream the encoder can turn into pictures or sound: a decoder for it and
// the facts the decoder needs (a picture size, a sample rate and channels).
bool decodable(const AVCodecParameters *par)
{
    if (!avcodec_find_decoder(par->codec_id))
        return false;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO)
        return par->width > 0 && par->height > 0;
    if (par->codec_type == AVMEDIA_TYPE_AUDIO)
        return par->sample_rate > 0 && par->ch_layout.nb_channels > 0;
    return false;
}

QList<SourceTrack> tracksOf(const AVFormatContext *context)
{
    QList<SourceTrack> tracks;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *st = context->streams[i];
        const AVCodecParameters *par = st->codecpar;
        SourceTrack t;
        switch (par->codec_type) {
        case AVMEDIA_TYPE_VIDEO: t.kind = SourceTrack::Kind::Video; break;
        case AVMEDIA_TYPE_AUDIO: t.kind = SourceTrack::Kind::Audio; break;
        case AVMEDIA_TYPE_SUBTITLE: t.kind = SourceTrack::Kind::Subtitle; break;
        default: t.kind = SourceTrack::Kind::Other;
        }
        t.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
        if ((t.kind == SourceTrack::Kind::Video || t.kind == SourceTrack::Kind::Audio) && !decodable(par))
            t.codec = QStringLiteral("none");
        if (t.kind == SourceTrack::Kind::Audio)
            t.channels = par->ch_layout.nb_channels;
        t.isDefault = (st->disposition & AV_DISPOSITION_DEFAULT) != 0;
        t.attachedPicture = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (const AVCodecDescriptor *d = avcodec_descriptor_get(par->codec_id)) {
            t.textSubtitle = (d->props & AV_CODEC_PROP_TEXT_SUB) != 0;
            t.bitmapSubtitle = (d->props & AV_CODEC_PROP_BITMAP_SUB) != 0;
        }
        tracks << t;
    }
    return tracks;
}

// A still image read by an image demuxer is a "video" of one picture.
bool isImageReader(const AVInputFormat *format)
{
    const QLatin1String name(format->name);
    return name == QLatin1String("image2") || name.endsWith(QLatin1String("_pipe"));
}

// libavformat's length in milliseconds: the file's, else its longest stream's; 0 when unknown.
double libraryLengthMs(const AVFormatContext *context)
{
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return double(context->duration) * 1000.0 / AV_TIME_BASE;
    double longest = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *st = context->streams[i];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            longest = qMax(longest, double(st->duration) * av_q2d(st->time_base) * 1000.0);
    }
    return longest;
}

} // namespace

void initProbeReader()
{
    av_log_set_level(AV_LOG_QUIET);
}

probeprotocol::Answer probeFile(const QString &path)
{
    probeprotocol::Answer answer;
#ifdef Q_OS_WIN
    // FFmpeg takes UTF-8 names there; the prefix opens con.mkv as a file and
    // lifts the 260-character limit, as for the encoder.
    const QByteArray local = extendedAbsolutePath(path).toUtf8();
#else
    const QByteArray local = localPath(QFileInfo(path).absoluteFilePath()); // the name's own bytes

    struct stat st;
    if (::stat(local.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A pipe or a device would block or never end: the adder keeps
        // these away, and this never opens one either.
        answer.reason = QStringLiteral("not a plain file");
        return answer;
    }
#endif

    // The encoder opens its input the same way: the path as a URL of the
    // file protocol, stream information read when the open works. A failed
    // open whose error says the data is unreadable counts as "no", and so
    // does a file opened but with no picture or sound a decoder can read
    // (text that libavformat takes for a stream at a weak guess). Other
    // failures (permissions, a vanished file) are left to the measuring.
    AVFormatContext *context = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    const int opened = avformat_open_input(&context, local.constData(), nullptr, &options);
    av_dict_free(&options);
    double lengthMs = 0;
    if (opened < 0) {
        answer.reason = errorText(opened);
        // Judged as the encoder's own failure line for this input would be.
        answer.supported = !saysUnknownFormat(path + QStringLiteral(": ") + answer.reason, path);
    } else {
        const int found = avformat_find_stream_info(context, nullptr);
        bool usable = false;
        for (unsigned i = 0; i < context->nb_streams; ++i)
            usable = usable || decodable(context->streams[i]->codecpar);
        QList<SourceTrack> tracks = tracksOf(context);
        if (isImageReader(context->iformat)) {
            for (SourceTrack &t : tracks)
                t.attachedPicture = t.attachedPicture || t.kind == SourceTrack::Kind::Video;
        }
        answer.tracks = tracksToText(tracks);
        lengthMs = libraryLengthMs(context);
        if (!usable) {
            answer.supported = false;
            // English on the line, as every reason; a display translates it.
            const char *noStream = QT_TRANSLATE_NOOP("Messages", "no picture or sound a decoder can read");
            answer.reason = found < 0 ? QStringLiteral("could not find codec parameters: ") + errorText(found)
                                      : QString::fromLatin1(noStream);
        }
        avformat_close_input(&context);
    }

    answer.duration = GetMediaDuration(path);
    // MediaInfoLib knows no length for some files (Theora-only Ogg, animated
    // GIF) that libavformat measures; where it has one, it stays (it is the
    // better judge of MPEG program streams).
    if (answer.duration == QLatin1String("Error") && lengthMs > 0)
        answer.duration = formatDurationMs(lengthMs);
    return answer;
}
