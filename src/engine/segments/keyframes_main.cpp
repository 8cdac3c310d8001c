// kestrovid-keyframes: reads the packets of a file's first video stream and
// prints where it can be cut, one fact per line (see KeyFrameIndex.h for the
// lines). It reads packets only, never decodes, and runs as a child so that
// a file that crashes the demuxer takes down only this helper.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <string>

#include <windows.h>
#endif

namespace {

struct Key
{
    int64_t pts;
    bool clean; // no picture after it in decode order is shown before it
};

int usage()
{
    std::fprintf(stderr, "usage: kestrovid-keyframes FILE\n");
    return 2;
}

int listKeyFrames(const char *file)
{
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *ctx = nullptr;
    if (avformat_open_input(&ctx, file, nullptr, nullptr) < 0) {
        std::printf("error cannot open\n");
        return 1;
    }
    if (avformat_find_stream_info(ctx, nullptr) < 0) {
        std::printf("error no stream info\n");
        avformat_close_input(&ctx);
        return 1;
    }
    int video = -1;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream *s = ctx->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            video = int(i);
            break;
        }
    }
    if (video < 0) {
        std::printf("error no video\n");
        avformat_close_input(&ctx);
        return 1;
    }
    const AVStream *stream = ctx->streams[video];
    const AVRational tb = stream->time_base;
    const int64_t start = ctx->start_time == AV_NOPTS_VALUE ? 0 : ctx->start_time;
    const bool seekable = ctx->pb && (ctx->pb->seekable & AVIO_SEEKABLE_NORMAL)
                          && !(ctx->iformat->flags & AVFMT_NOTIMESTAMPS);
    int others = 0; // tracks the sound job carries
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVMediaType type = ctx->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_SUBTITLE)
            ++others;
    }

    std::vector<int64_t> times; // every picture's time
    std::vector<Key> keys;
    bool missing = false; // a picture without a time
    int64_t end = AV_NOPTS_VALUE;
    AVPacket *pkt = av_packet_alloc();
    while (av_read_frame(ctx, pkt) >= 0) {
        if (pkt->stream_index == video) {
            const int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (t == AV_NOPTS_VALUE) {
                missing = true;
            } else {
                // A picture shown before the last key frame that precedes it
                // in decode order needs the pictures before that key frame.
                if (!keys.empty() && t < keys.back().pts && !(pkt->flags & AV_PKT_FLAG_KEY))
                    keys.back().clean = false;
                if (pkt->flags & AV_PKT_FLAG_KEY)
                    keys.push_back({t, true});
                times.push_back(t);
                const int64_t after = t + std::max<int64_t>(pkt->duration, 0);
                if (end == AV_NOPTS_VALUE || after > end)
                    end = after;
            }
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    std::sort(times.begin(), times.end());

    // Evenly spaced pictures (within one tick) make a constant frame rate.
    bool regular = times.size() > 1;
    for (size_t i = 2; i < times.size() && regular; ++i) {
        const int64_t a = times[i - 1] - times[i - 2];
        const int64_t b = times[i] - times[i - 1];
        if (a <= 0 || b <= 0 || (a > b ? a - b : b - a) > 1)
            regular = false;
    }

    std::printf("stream %d %d/%d\n", video, tb.num, tb.den);
    std::printf("start %" PRId64 "\n", start);
    std::printf("seekable %d\n", seekable ? 1 : 0);
    std::printf("regular %d\n", regular && !missing ? 1 : 0);
    std::printf("step %" PRId64 "\n", times.size() > 1 ? times[1] - times[0] : int64_t(0));
    std::printf("others %d\n", others);
    for (const Key &k : keys) {
        const auto index = std::lower_bound(times.begin(), times.end(), k.pts) - times.begin();
        // Microseconds from the file's start, rounded down: a cut there
        // starts exactly at this picture.
        const int64_t us = av_rescale_q_rnd(k.pts, tb, AV_TIME_BASE_Q, AV_ROUND_DOWN) - start;
        std::printf("key %" PRId64 " %td %d\n", us, index, k.clean ? 1 : 0);
    }
    const int64_t endUs = end == AV_NOPTS_VALUE ? 0 : av_rescale_q_rnd(end, tb, AV_TIME_BASE_Q, AV_ROUND_DOWN) - start;
    std::printf("end %" PRId64 " %zu\n", endUs, times.size());
    avformat_close_input(&ctx);
    return 0;
}

} // namespace

#ifdef _WIN32
// The name comes in UTF-16 (the ANSI argv cannot hold every name) and goes
// to FFmpeg in UTF-8, its form of names there.
int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return usage();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return usage();
    std::string file(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, file.data(), size, nullptr, nullptr);
    return listKeyFrames(file.c_str());
}
#else
int main(int argc, char **argv)
{
    if (argc != 2)
        return usage();
    return listKeyFrames(argv[1]);
}
#endif
