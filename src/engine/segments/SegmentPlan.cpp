// The plan of a segmented conversion: what keeps a file in one process, the encoders and threads, the cuts, and each step's arguments.
#include "SegmentPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

#include "MuxerName.h"

namespace {

QString absolute(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Options that take no value.
bool isFlag(const QString &option)
{
    static const QSet<QString> flags{QStringLiteral("-vn"), QStringLiteral("-an"), QStringLiteral("-sn"),
                                     QStringLiteral("-dn"), QStringLiteral("-y"),  QStringLiteral("-n"),
                                     QStringLiteral("-shortest")};
    return flags.contains(option);
}

struct Option
{
    QString name;  // as written, "-c:v"
    QString base;  // "c"
    QString spec;  // "v", empty without a stream specifier
    QString value; // empty for a flag
    bool flag = false;
};

QList<Option> parseOptions(const QStringList &args)
{
    QList<Option> out;
    for (int i = 0; i < args.size(); ++i) {
        Option o;
        o.name = args.at(i);
        const QString bare = o.name.startsWith(QLatin1Char('-')) ? o.name.mid(1) : o.name;
        const int colon = int(bare.indexOf(QLatin1Char(':')));
        o.base = colon < 0 ? bare : bare.left(colon);
        o.spec = colon < 0 ? QString() : bare.mid(colon + 1);
        o.flag = isFlag(o.name) || !o.name.startsWith(QLatin1Char('-'));
        if (!o.flag && i + 1 < args.size())
            o.value = args.at(++i);
        out << o;
    }
    return out;
}

enum class Target { Video, Sound, Container, Both };

Target targetOf(const Option &o)
{
    static const QSet<QString> container{
        QStringLiteral("movflags"), QStringLiteral("f"), QStringLiteral("brand"), QStringLiteral("tag"),
        QStringLiteral("vtag"), QStringLiteral("atag"), QStringLiteral("metadata"), QStringLiteral("map_metadata"),
        QStringLiteral("map_chapters"), QStringLiteral("fflags"), QStringLiteral("avoid_negative_ts"),
        QStringLiteral("write_tmcd"), QStringLiteral("use_editlist"), QStringLiteral("frag_duration"),
        QStringLiteral("muxdelay"), QStringLiteral("muxpreload")};
    static const QSet<QString> video{
        QStringLiteral("vcodec"), QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("r"),
        QStringLiteral("aspect"), QStringLiteral("vf"), QStringLiteral("pix_fmt"), QStringLiteral("crf"),
        QStringLiteral("preset"), QStringLiteral("profile"), QStringLiteral("level"), QStringLiteral("tune"),
        QStringLiteral("fpsmax"), QStringLiteral("maxrate"), QStringLiteral("minrate"), QStringLiteral("bufsize"),
        QStringLiteral("g"), QStringLiteral("qp"), QStringLiteral("deadline"), QStringLiteral("cpu-used"),
        QStringLiteral("row-mt"), QStringLiteral("x264-params"), QStringLiteral("x265-params"),
        QStringLiteral("svtav1-params"), QStringLiteral("slices"), QStringLiteral("slicecrc"),
        QStringLiteral("vendor"), QStringLiteral("bf"), QStringLiteral("keyint_min"),
        QStringLiteral("tile-columns"), QStringLiteral("auto-alt-ref"), QStringLiteral("lag-in-frames"),
        QStringLiteral("force_key_frames"), QStringLiteral("qscale"), QStringLiteral("vsync"),
        QStringLiteral("fps_mode"), QStringLiteral("top"), QStringLiteral("vprofile")};
    static const QSet<QString> sound{
        QStringLiteral("acodec"), QStringLiteral("ab"), QStringLiteral("ar"), QStringLiteral("ac"),
        QStringLiteral("aq"), QStringLiteral("af"), QStringLiteral("application"),
        QStringLiteral("compression_level"), QStringLiteral("vbr"), QStringLiteral("cutoff"),
        QStringLiteral("frame_duration"), QStringLiteral("sample_fmt")};
    if (container.contains(o.base))
        return Target::Container;
    if (o.base == QLatin1String("map"))
        return Target::Sound;
    if (o.spec.startsWith(QLatin1Char('v')))
        return Target::Video;
    if (o.spec.startsWith(QLatin1Char('a')) || o.spec.startsWith(QLatin1Char('s')) || o.spec.startsWith(QLatin1Char('d')))
        return Target::Sound;
    if (video.contains(o.base) || o.name == QLatin1String("-vn"))
        return Target::Video;
    if (sound.contains(o.base) || o.name == QLatin1String("-an") || o.name == QLatin1String("-sn")
        || o.name == QLatin1String("-dn"))
        return Target::Sound;
    return Target::Both;
}

QStringList written(const Option &o)
{
    return o.flag ? QStringList{o.name} : QStringList{o.name, o.value};
}

bool isVideoCodecOption(const Option &o)
{
    return (o.base == QLatin1String("c") || o.base == QLatin1String("codec")) ? o.spec.startsWith(QLatin1Char('v'))
                                                                              : o.base == QLatin1String("vcodec");
}

// A rate as the encoder reads it: "25", "29.97", "30000/1001"; 0 when unreadable.
double parseRate(const QString &text)
{
    const int slash = int(text.indexOf(QLatin1Char('/')));
    bool ok1 = false, ok2 = true;
    const double num = (slash < 0 ? text : text.left(slash)).toDouble(&ok1);
    const double den = slash < 0 ? 1.0 : text.mid(slash + 1).toDouble(&ok2);
    return ok1 && ok2 && num > 0 && den > 0 ? num / den : 0.0;
}

// The names of the filters in a -vf chain.
QStringList filterNames(const QString &chain)
{
    QStringList names;
    QString current;
    bool inName = true;
    for (int i = 0; i < chain.size(); ++i) {
        const QChar c = chain.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            names << current.trimmed();
            current.clear();
            inName = true;
        } else if (c == QLatin1Char('=')) {
            inName = false;
        } else if (inName) {
            current += c;
        }
    }
    names << current.trimmed();
    names.removeAll(QString());
    return names;
}

// Appends key=value to an encoder's own parameter list option (x265, SVT-AV1).
QStringList withParam(const QStringList &args, const QString &option, const QString &param)
{
    QStringList out = args;
    for (int i = 0; i + 1 < out.size(); ++i) {
        if (out.at(i) == option) {
            out[i + 1] = out.at(i + 1).isEmpty() ? param : out.at(i + 1) + QLatin1Char(':') + param;
            return out;
        }
    }
    return out << option << param;
}

// A bit rate as the encoder reads it: "800000", "1800k", "1M"; 0 when unreadable.
qint64 parseBitRate(QString text)
{
    double scale = 1;
    if (text.endsWith(QLatin1Char('k')) || text.endsWith(QLatin1Char('K')))
        scale = 1e3;
    else if (text.endsWith(QLatin1Char('M')))
        scale = 1e6;
    else if (text.endsWith(QLatin1Char('G')))
        scale = 1e9;
    if (scale > 1)
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 ? qint64(std::llround(value * scale)) : 0;
}

QString seconds(qint64 us)
{
    return QStringLiteral("%1.%2").arg(us / 1000000).arg(us % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace

KeyFrameIndex KeyFrameIndex::parse(const QByteArray &helperOutput)
{
    KeyFrameIndex index;
    qint64 step = 0;
    int tbNum = 0, tbDen = 0;
    bool ended = false;
    for (const QByteArray &raw : helperOutput.split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(' ');
        const QByteArray &word = f.value(0);
        if (word == "error") {
            index.error = QString::fromUtf8(raw.mid(6).trimmed());
            return index;
        }
        if (word == "stream" && f.size() >= 3) {
            index.stream = f.at(1).toInt();
            const QList<QByteArray> tb = f.at(2).split('/');
            tbNum = tb.value(0).toInt();
            tbDen = tb.value(1).toInt();
        } else if (word == "seekable" && f.size() >= 2) {
            index.seekable = f.at(1) == "1";
        } else if (word == "regular" && f.size() >= 2) {
            index.regular = f.at(1) == "1";
        } else if (word == "step" && f.size() >= 2) {
            step = f.at(1).toLongLong();
        } else if (word == "others" && f.size() >= 2) {
            index.otherStreams = f.at(1).toInt();
        } else if (word == "key" && f.size() >= 4) {
            index.keys.append({f.at(1).toLongLong(), f.at(2).toLongLong(), f.at(3) == "1"});
        } else if (word == "end" && f.size() >= 3) {
            index.endUs = f.at(1).toLongLong();
            index.frames = f.at(2).toLongLong();
            ended = true;
        }
    }
    if (index.regular && step > 0 && tbNum > 0)
        index.frameRate = double(tbDen) / (double(tbNum) * double(step));
    std::sort(index.keys.begin(), index.keys.end(),
              [](const Key &a, const Key &b) { return a.frame < b.frame; });
    index.ok = ended && index.stream >= 0;
    if (!index.ok && index.error.isEmpty())
        index.error = QStringLiteral("the key frame reader gave no answer");
    return index;
}

SegmentsChoice SegmentsChoice::fromText(const QString &text, bool *ok)
{
    SegmentsChoice c;
    bool good = true;
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("auto") || t.isEmpty()) {
        c.mode = Mode::Auto;
    } else if (t == QLatin1String("off") || t == QLatin1String("1")) {
        c.mode = Mode::Off;
    } else {
        const int n = t.toInt(&good);
        good = good && n >= 2 && n <= 64;
        c.mode = good ? Mode::Fixed : Mode::Auto;
        c.encoders = good ? n : 0;
    }
    if (ok)
        *ok = good;
    return c;
}

QString SegmentsChoice::text() const
{
    switch (mode) {
    case Mode::Auto:
        return QStringLiteral("auto");
    case Mode::Off:
        return QStringLiteral("off");
    case Mode::Fixed:
        break;
    }
    return QString::number(encoders);
}

namespace segments {

QString videoCodec(const QStringList &args)
{
    QString codec;
    for (const Option &o : parseOptions(args)) {
        if (isVideoCodecOption(o) || (o.base == QLatin1String("c") && o.spec.isEmpty()))
            codec = o.value;
    }
    return codec;
}

EncoderFamily familyOf(const QString &codec)
{
    if (codec == QLatin1String("libx264"))
        return EncoderFamily::X264;
    if (codec == QLatin1String("libx265"))
        return EncoderFamily::X265;
    if (codec == QLatin1String("libvpx"))
        return EncoderFamily::Vp8;
    if (codec == QLatin1String("libvpx-vp9"))
        return EncoderFamily::Vp9;
    if (codec == QLatin1String("libsvtav1"))
        return EncoderFamily::SvtAv1;
    if (codec == QLatin1String("mpeg4"))
        return EncoderFamily::Mpeg4;
    if (codec == QLatin1String("mpeg2video"))
        return EncoderFamily::Mpeg2;
    return EncoderFamily::None;
}

QString optionsBlocker(const QStringList &args, double sourceRate)
{
    static const QSet<QString> pictureFilters{
        QStringLiteral("scale"), QStringLiteral("crop"), QStringLiteral("pad"), QStringLiteral("setsar"),
        QStringLiteral("setdar"), QStringLiteral("format"), QStringLiteral("hflip"), QStringLiteral("vflip"),
        QStringLiteral("transpose"), QStringLiteral("null"), QStringLiteral("eq")};
    const QList<Option> options = parseOptions(args);
    for (const Option &o : options) {
        if (o.name == QLatin1String("-vn"))
            return QCoreApplication::translate("Segments", "the output has no video");
        if (o.base == QLatin1String("pass") || o.base == QLatin1String("passlogfile"))
            return QCoreApplication::translate("Segments", "the preset encodes in two passes");
        if (o.base == QLatin1String("target"))
            return QCoreApplication::translate("Segments", "the preset sets the whole output (-target)");
        // Tracks named one by one ("-map 0:3", as the batch maps them) are
        // the sound job's; the video job takes the first video itself.
        static const QRegularExpression oneTrack(QStringLiteral("^0:[0-9]+$"));
        if ((o.base == QLatin1String("map") && !oneTrack.match(o.value).hasMatch())
            || o.base == QLatin1String("filter_complex") || o.base == QLatin1String("lavfi"))
            return QCoreApplication::translate("Segments", "the options choose their own tracks");
        if (o.base == QLatin1String("ss") || o.base == QLatin1String("t") || o.base == QLatin1String("to")
            || o.base == QLatin1String("frames") || o.base == QLatin1String("vframes"))
            return QCoreApplication::translate("Segments", "the options cut the output");
        if (o.base == QLatin1String("vf") || (o.base == QLatin1String("filter") && o.spec.startsWith(QLatin1Char('v')))) {
            for (const QString &name : filterNames(o.value)) {
                if (!pictureFilters.contains(name))
                    return QCoreApplication::translate("Segments", "the video filter \"%1\" may look across pictures").arg(name);
            }
        }
        if (sourceRate < 0)
            continue;
        if (o.base == QLatin1String("r") && !o.spec.startsWith(QLatin1Char('a'))) {
            const double rate = parseRate(o.value);
            if (rate <= 0 || sourceRate <= 0 || std::abs(rate - sourceRate) > sourceRate * 1e-3)
                return QCoreApplication::translate("Segments", "the frame rate changes");
        }
        if (o.base == QLatin1String("fpsmax")) {
            const double rate = parseRate(o.value);
            if (rate <= 0 || sourceRate <= 0 || sourceRate > rate * (1 + 1e-3))
                return QCoreApplication::translate("Segments", "the frame rate changes");
        }
    }
    const QString codec = videoCodec(args);
    if (codec == QLatin1String("copy"))
        return QCoreApplication::translate("Segments", "the video is copied");
    if (codec.isEmpty())
        return QCoreApplication::translate("Segments", "the options name no video encoder");
    if (familyOf(codec) == EncoderFamily::None)
        return QCoreApplication::translate("Segments", "the %1 encoder gains nothing from segments").arg(codec);
    return QString();
}

QString sourceBlocker(const KeyFrameIndex &index, const QString &outputFileName)
{
    if (!index.ok)
        return QCoreApplication::translate("Segments", "its pictures could not be indexed (%1)").arg(index.error);
    if (!index.seekable)
        return QCoreApplication::translate("Segments", "the source cannot be seeked in");
    if (index.keys.isEmpty() || index.keys.first().frame != 0 || !index.keys.first().clean)
        return QCoreApplication::translate("Segments", "the source does not start with a key frame");
    // A container that keeps every picture's time takes the pictures as they
    // come; the others get a constant rate, which only a constant source
    // keeps the same across cuts.
    const MuxerFacts muxer = muxerFactsForFileName(outputFileName);
    const bool keepsTimes = muxer.keepsPictureTimes && muxer.name != QLatin1String("avi");
    if (!index.regular && !keepsTimes)
        return QCoreApplication::translate("Segments", "the source's frame rate varies");
    return QString();
}

int leadingCopies(qint64 startUs, double frameRate)
{
    if (startUs <= 0 || frameRate <= 0)
        return 0;
    const double ahead = startUs * frameRate / 1e6 + 1; // the first picture's own frame counted
    return ahead > 1.1 ? int(std::lrint(ahead)) - 1 : 0;
}

bool fillsLateStart(const QString &outputFileName)
{
    // The encoder's own choice of frame timing: constant unless the muxer
    // keeps every picture's time; AVI gets variable timing of its own.
    const MuxerFacts muxer = muxerFactsForFileName(outputFileName);
    return !muxer.name.isEmpty() && !muxer.keepsPictureTimes && muxer.name != QLatin1String("avi");
}

int threadsUsedWell(EncoderFamily family)
{
    struct Entry
    {
        EncoderFamily family;
        int threads;
    };
    static const Entry table[] = {
#include "ThreadScaling.inc"
    };
    for (const Entry &e : table) {
        if (e.family == family)
            return qMax(1, e.threads);
    }
    return 1;
}

int threadsPerEncoderAtMost(EncoderFamily family)
{
    // libvpx's VP8 encoder spends more bits for less quality with threads of
    // its own (its rate control sees the frames late) and its threads wait
    // busily on each other, which a loaded machine turns into minutes.
    return family == EncoderFamily::Vp8 ? 1 : 0;
}

int threadsPerCore(EncoderFamily family)
{
    // x265's pool threads wait on each other along its picture rows: with a
    // pool as large as its cores an encoder keeps about two thirds of them
    // busy (two encoders of 3 on 5 cores ran at 1.5 times one process of
    // x265's own 15), with twice as many nearly all.
    return family == EncoderFamily::X265 ? 2 : 1;
}

int slotThreads(EncoderFamily family, int cores, int encoders, bool soundRunning)
{
    // Every slot the same, an uneven division rounded up: the segments of a
    // round then end together, where a slot a thread short would finish its
    // rounds last and run alone at the end (x265 with three threads keeps
    // fewer than three cores busy, with four nearly four).
    encoders = qMax(1, encoders);
    const int available = qMax(encoders, cores - (soundRunning ? 1 : 0));
    const int threads = (available + encoders - 1) / encoders * threadsPerCore(family);
    const int most = threadsPerEncoderAtMost(family);
    return most > 0 ? qMin(most, threads) : threads;
}

SegmentLayout layoutFor(EncoderFamily family, int cores, const SegmentsChoice &choice)
{
    cores = qMax(1, cores);
    SegmentLayout layout;
    switch (choice.mode) {
    case SegmentsChoice::Mode::Off:
        layout.threads = cores;
        return layout;
    case SegmentsChoice::Mode::Fixed:
        layout.encoders = qMax(1, choice.encoders);
        break;
    case SegmentsChoice::Mode::Auto: {
        const int used = threadsUsedWell(family);
        layout.encoders = cores < MinAutoCores ? 1 : qBound(1, (cores + used - 1) / used, qMin(cores, MaxEncoders));
        break;
    }
    }
    // Together they fill the cores and no more; the pool gives the rest of
    // an uneven division one thread at a time.
    layout.threads = qMax(1, cores / layout.encoders);
    if (const int most = threadsPerEncoderAtMost(family))
        layout.threads = qMin(layout.threads, most);
    return layout;
}

bool spreadsOverCores(EncoderFamily family, int cores, const SegmentsChoice &choice)
{
    if (choice.mode != SegmentsChoice::Mode::Auto)
        return false;
    const SegmentLayout layout = layoutFor(family, cores, choice);
    return layout.encoders >= 2 && slotThreads(family, cores, layout.encoders, false) == 1;
}

int encodersAtOnce(const SegmentLayout &layout, int todo, bool spread)
{
    const int pool = qMax(1, layout.encoders);
    todo = qMax(1, todo);
    if (spread && todo <= 2 * pool)
        return qMin(todo, MaxEncoders);
    return qMin(pool, todo);
}

int availableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return qMax(1, CPU_COUNT(&set));
#endif
    return qMax(1, QThread::idealThreadCount());
}

qint64 targetLengthUs(qint64 durationUs, int encoders)
{
    // A whole number of rounds for the pool, so no encoder works alone at
    // the end: as near to segments of TargetSegmentUs as that allows (every
    // segment start costs the encoder's rate control and a key picture: x265
    // at 7 s segments +5 %, at 10 s +3.6 %), two rounds where the segments
    // stay long enough, else one.
    const qint64 n = qMax(1, encoders);
    qint64 count = n * qMax<qint64>(1, qRound64(double(durationUs) / double(n * TargetSegmentUs)));
    if (count < 2 * n && durationUs / (2 * n) >= MinSegmentUs)
        count = 2 * n;
    return qMax(MinSegmentUs, durationUs / count);
}

QList<Segment> cutSegments(const KeyFrameIndex &index, qint64 targetUs)
{
    QList<Segment> out;
    if (index.keys.isEmpty() || index.keys.first().frame != 0)
        return out;
    // Each cut at the clean key frame nearest to the next multiple of the
    // target, at least half a target after the last cut and before the end.
    const qint64 half = qMax<qint64>(1, targetUs / 2);
    KeyFrameIndex::Key start = index.keys.first();
    for (qint64 ideal = targetUs; ideal < index.endUs - half; ideal += targetUs) {
        if (ideal < start.us + half)
            continue;
        const KeyFrameIndex::Key *best = nullptr;
        for (const KeyFrameIndex::Key &k : index.keys) {
            if (!k.clean || k.frame <= start.frame || k.frame >= index.frames || k.us < start.us + half
                || k.us > index.endUs - half)
                continue;
            if (!best || qAbs(k.us - ideal) < qAbs(best->us - ideal))
                best = &k;
        }
        if (!best)
            continue;
        out.append({start.us, best->us, start.frame, best->frame - start.frame});
        start = *best;
    }
    const Segment tail{start.us, index.endUs, start.frame, index.frames - start.frame};
    if (tail.frames > 0)
        out.append(tail);
    return out;
}

OptionGroups groupOptions(const QStringList &args)
{
    OptionGroups g;
    for (const Option &o : parseOptions(args)) {
        if (o.base == QLatin1String("threads") || o.name == QLatin1String("-y") || o.name == QLatin1String("-n"))
            continue; // each step sets its own
        switch (targetOf(o)) {
        case Target::Video:
            g.video << written(o);
            break;
        case Target::Sound:
            g.sound << written(o);
            break;
        case Target::Container:
            g.container << written(o);
            break;
        case Target::Both:
            g.video << written(o);
            g.sound << written(o);
            break;
        }
    }
    return g;
}

QStringList segmentArguments(const QString &source, const QStringList &args, const Segment &segment, bool last,
                             EncoderFamily family, int threads, const QString &writerPath, int stream,
                             int copies)
{
    const QString t = QString::number(qMax(1, threads));
    QStringList out{QStringLiteral("-threads"), t, QStringLiteral("-ss"), seconds(segment.startUs)};
    if (!last) // the last one reads to the end
        out << QStringLiteral("-t") << seconds(segment.endUs - segment.startUs);
    out << QStringLiteral("-i") << absolute(source) << QStringLiteral("-map")
        << QStringLiteral("0:%1").arg(stream);
    QStringList video = groupOptions(args).video;
    switch (family) {
    case EncoderFamily::X265:
        video = withParam(video, QStringLiteral("-x265-params"), QStringLiteral("pools=") + t);
        break;
    case EncoderFamily::SvtAv1:
        video = withParam(video, QStringLiteral("-svtav1-params"), QStringLiteral("lp=") + t);
        break;
    default:
        video << QStringLiteral("-threads") << t;
        break;
    }
    if (family == EncoderFamily::Vp8 && segment.firstFrame > 0) {
        // libvpx gives a stream's first frame half of its starting buffer:
        // at every cut that is a key frame several times as big as one in
        // the middle of a stream. A quarter second of bits starts a later
        // segment as the stream would go on.
        qint64 rate = 0;
        bool own = false;
        for (const Option &o : parseOptions(video)) {
            if (o.base == QLatin1String("b") && (o.spec.isEmpty() || o.spec.startsWith(QLatin1Char('v'))))
                rate = parseBitRate(o.value);
            own = own || o.base == QLatin1String("rc_init_occupancy");
        }
        if (rate > 0 && !own)
            video << QStringLiteral("-rc_init_occupancy") << QString::number(rate / 4);
    }
    if (copies > 0) {
        // After the preset's own filters, on the pictures as they come out.
        const QString pad = QStringLiteral("tpad=start=%1:start_mode=clone").arg(copies);
        bool chained = false;
        for (int i = 0; i + 1 < video.size(); ++i) {
            if (video.at(i) == QLatin1String("-vf") || video.at(i).startsWith(QLatin1String("-filter:v"))) {
                video[i + 1] += QLatin1Char(',') + pad;
                chained = true;
                break;
            }
        }
        if (!chained)
            video << QStringLiteral("-vf") << pad;
    }
    return out + video
           + QStringList{QStringLiteral("-an"), QStringLiteral("-sn"), QStringLiteral("-dn"), QStringLiteral("-f"),
                         QStringLiteral("nut"), QStringLiteral("-y"), writerPath};
}

QStringList soundArguments(const QString &source, const QStringList &args, const QString &muxer,
                           const QString &writerPath)
{
    return QStringList{QStringLiteral("-i"), absolute(source), QStringLiteral("-vn")} + groupOptions(args).sound
           + QStringList{QStringLiteral("-f"), muxer, QStringLiteral("-y"), writerPath};
}

QStringList joinArguments(const QString &listPath, const QString &soundPath, const QStringList &args,
                          const QString &muxer, const QString &writerPath, qint64 videoStartUs)
{
    // The concat demuxer starts the pictures at 0 and the sound file starts
    // where the sound lay after the source's start: the timestamps are kept
    // as they come (-copyts) and the pictures moved to where they lay, so
    // that a source whose pictures start after its sound (an MPEG-TS
    // recording, B-frames in Matroska) stays in sync.
    QStringList out{QStringLiteral("-copyts")};
    if (videoStartUs > 0)
        out << QStringLiteral("-itsoffset") << seconds(videoStartUs);
    out << QStringLiteral("-f") << QStringLiteral("concat") << QStringLiteral("-safe") << QStringLiteral("0")
        << QStringLiteral("-i") << absolute(listPath);
    if (!soundPath.isEmpty())
        out << QStringLiteral("-i") << absolute(soundPath);
    out << QStringLiteral("-map") << QStringLiteral("0:v:0");
    if (!soundPath.isEmpty())
        out << QStringLiteral("-map") << QStringLiteral("1");
    out << QStringLiteral("-c") << QStringLiteral("copy");
    QStringList container = groupOptions(args).container;
    // The container is named below; a preset's own -f names the same one.
    for (int i = 0; i + 1 < container.size();) {
        if (container.at(i) == QLatin1String("-f"))
            container.remove(i, 2);
        else
            i += 2;
    }
    return out + container + QStringList{QStringLiteral("-f"), muxer, QStringLiteral("-y"), writerPath};
}

QByteArray concatList(const QList<Segment> &segments, const QStringList &fileNames, qint64 firstUs)
{
    QByteArray out("ffconcat version 1.0\n");
    for (int i = 0; i < segments.size() && i < fileNames.size(); ++i) {
        // Our own plain names: no quoting needed beyond the quotes.
        out += "file '" + fileNames.at(i).toUtf8() + "'\n";
        const qint64 us = i == 0 && firstUs >= 0 ? firstUs : segments.at(i).endUs - segments.at(i).startUs;
        out += "duration " + seconds(us).toLatin1() + '\n';
    }
    return out;
}

} // namespace segments
