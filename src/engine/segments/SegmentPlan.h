#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Planning a segmented conversion: where a source can be cut, whether a
// conversion's options allow cutting, how many encoders run at once with how
// many threads each, and the encoder arguments of each step. No processes
// here; SegmentedEncode runs the plan.

// What kestrovid-keyframes says of a source's first video stream. Times are
// microseconds from the file's start as the encoder's -ss counts them.
struct KeyFrameIndex
{
    struct Key
    {
        qint64 us = 0;    // rounded down, so a cut there starts at this picture
        qint64 frame = 0; // the picture's place in display order
        bool clean = true; // decodes without the pictures before it
    };
    bool ok = false;
    QString error;
    int stream = -1;        // the stream's index in the file
    bool seekable = false;
    bool regular = false;   // evenly spaced pictures: a constant frame rate
    double frameRate = 0;   // pictures per second when regular
    int otherStreams = 0;   // audio and subtitle streams
    QList<Key> keys;
    qint64 endUs = 0;
    qint64 frames = 0;

    static KeyFrameIndex parse(const QByteArray &helperOutput);
};

// One piece of the video: the pictures shown from startUs up to endUs.
struct Segment
{
    qint64 startUs = 0;
    qint64 endUs = 0;
    qint64 firstFrame = 0;
    qint64 frames = 0;
    double seconds() const { return (endUs - startUs) / 1e6; }
};

// The video encoders that gain from running side by side.
enum class EncoderFamily { None, X264, X265, Vp8, Vp9, SvtAv1, Mpeg4, Mpeg2 };

// How the user wants files cut: Auto decides; Off never cuts; Fixed runs at
// most `encoders` segments of one file at once.
struct SegmentsChoice
{
    enum class Mode { Auto, Off, Fixed };
    Mode mode = Mode::Auto;
    int encoders = 0;

    static SegmentsChoice fromText(const QString &text, bool *ok = nullptr); // "auto", "off", "N"
    QString text() const;
    bool operator==(const SegmentsChoice &o) const { return mode == o.mode && encoders == o.encoders; }
};

struct SegmentLayout
{
    int encoders = 1; // segment encoders at once
    int threads = 1;  // threads of each
};

namespace segments {

constexpr qint64 MinSegmentUs = 4'000'000;
// A shorter source is done before segments would pay for their start and join.
constexpr qint64 MinSourceUs = 10'000'000;
constexpr qint64 TargetSegmentUs = 10'000'000;
constexpr qint64 LongSegmentUs = 20'000'000;
// At most this many encoders of one file at once, whatever the cores: an
// encoder that uses one thread well (VP9, VP8) is fastest with a core each,
// and each holds its own decoder and look-ahead in memory.
constexpr int MaxEncoders = 16;
// Auto cuts a file only with at least this many cores: on two, one encoder
// with both is as fast as two segments, and the sound job and the join cost
// the rest.
constexpr int MinAutoCores = 3;

// The video encoder the options name, and the family it belongs to.
QString videoCodec(const QStringList &args);
EncoderFamily familyOf(const QString &codec);

// Why these options keep a conversion in one process, empty when they do
// not: no video, copied video, two passes, a whole-output preset, a filter
// that looks across pictures, an encoder that gains nothing from segments.
// sourceRate (0: unknown) tells whether -r or -fpsmax change the rate;
// below 0 the rate is not looked at.
QString optionsBlocker(const QStringList &args, double sourceRate);
// Why this source cannot be cut exactly for an output of this name, empty
// when it can.
QString sourceBlocker(const KeyFrameIndex &index, const QString &outputFileName);
// Whether one process gives an output of this name a constant frame rate
// from its start, so that pictures starting late are preceded by copies of
// the first (MP4, MPEG, ASF, Ogg; not Matroska, WebM, AVI, FLV, MPEG-TS).
bool fillsLateStart(const QString &outputFileName);

// Threads one encoder of the family turns into speed about as well as the
// same threads spread over segments: the shipped table ThreadScaling.inc,
// which `bench_segments --scaling --write` measures and rewrites.
int threadsUsedWell(EncoderFamily family);
// The most threads one segment encoder of the family gets (0: no limit).
int threadsPerEncoderAtMost(EncoderFamily family);
// The threads a segment encoder of the family is given per core of its
// share: more than one where its threads wait on each other too much to keep
// one core each busy.
int threadsPerCore(EncoderFamily family);
// The threads of each encoder of a pool of `encoders` sharing `cores`, one
// core left to the sound job while it runs: the same for every slot, an
// uneven division rounded up, times threadsPerCore.
int slotThreads(EncoderFamily family, int cores, int encoders, bool soundRunning);
// Encoders and threads for a file given `cores` (the share of the machine
// it may use) and the user's choice. One encoder means one process.
SegmentLayout layoutFor(EncoderFamily family, int cores, const SegmentsChoice &choice);
// Whether Auto lets a file's one-thread encoders (VP9, VP8 with a core
// each) outnumber its cores: cut at key frames, the segments of a short
// source come out unequal (4, 6, 4, 6 s), and a pool of one encoder per core
// leaves the cores of the short ones idle at the end; run all at once, the
// kernel shares the cores evenly among them.
bool spreadsOverCores(EncoderFamily family, int cores, const SegmentsChoice &choice);
// The encoders a pool runs at once for `todo` segments: at most the
// layout's, or with spread all of them where they are at most twice as many
// (never more than MaxEncoders).
int encodersAtOnce(const SegmentLayout &layout, int todo, bool spread);
// The cores this program may run on (its CPU affinity).
int availableCores();

// Cuts at clean key frames, each near a multiple of targetUs: segments of
// about that length, longer where the key frames are further apart, none
// shorter than half of it (a short tail joins the segment before).
QList<Segment> cutSegments(const KeyFrameIndex &index, qint64 targetUs);
// The target length for a source of durationUs run by `encoders` at once:
// a whole number of rounds of the pool (two at least where segments stay
// 4 s or longer), segments as near to 10 s as that allows.
qint64 targetLengthUs(qint64 durationUs, int encoders);

// The copies of the first picture that one process puts before it in a
// fillsLateStart output when the pictures start startUs after the source's
// start: the encoder's constant rate writes a picture that lies more than
// 1.1 frames ahead as that many frames, rounded.
int leadingCopies(qint64 startUs, double frameRate);

// The encoder's arguments for one segment (the last one reads to the end)
// of the video stream `stream`, written as NUT to writerPath; it begins with
// `copies` copies of its first picture (see leadingCopies).
QStringList segmentArguments(const QString &source, const QStringList &args, const Segment &segment, bool last,
                             EncoderFamily family, int threads, const QString &writerPath, int stream,
                             int copies = 0);
// The sound and every other kept track over the whole file, written to
// writerPath in the output's own container (muxer named).
QStringList soundArguments(const QString &source, const QStringList &args, const QString &muxer,
                           const QString &writerPath);
// The join: the segment list (concat demuxer) plus the sound file, copied
// into writerPath with the output's container options. videoStartUs: where
// the first picture lies after the source's start (the first segment's
// start), which one process would keep as the offset to the sound.
QStringList joinArguments(const QString &listPath, const QString &soundPath, const QStringList &args,
                          const QString &muxer, const QString &writerPath, qint64 videoStartUs = 0);
// The concat list: one relative file name and exact duration per segment;
// firstUs >= 0: the first one's, when it begins with copies of its first
// picture (see segmentArguments).
QByteArray concatList(const QList<Segment> &segments, const QStringList &fileNames, qint64 firstUs = -1);

// The options split by what they act on.
struct OptionGroups
{
    QStringList video;
    QStringList sound;
    QStringList container;
};
OptionGroups groupOptions(const QStringList &args);

} // namespace segments
