// Reads the input's stream lines of the encoder's probe into the track list the probe helper gives.
#include "EncoderTracks.h"

#include "FailureLine.h"
#include "TextUtil.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Channels of a layout as the encoder names it ("mono", "5.1(side)", "6 channels").
int layoutChannels(const QString &layout)
{
    // The counted form is tried first, then the dotted one, then the names. A result of 0 means
    // the layout is unknown, and the caller then treats the track as undecodable.
    static const QRegularExpression counted(QStringLiteral("^(\\d+) channels"));
    static const QRegularExpression dotted(QStringLiteral("^(\\d+)\\.(\\d+)"));
    if (const QRegularExpressionMatch m = counted.match(layout); m.hasMatch())
        return m.captured(1).toInt();
    // The two figures are added: "5.1(side)" gives 5 + 1 = 6.
    if (const QRegularExpressionMatch m = dotted.match(layout); m.hasMatch())
        return m.captured(1).toInt() + m.captured(2).toInt();
    static const QList<QPair<QString, int>> named{
        {QStringLiteral("mono"), 1},      {QStringLiteral("stereo"), 2},     {QStringLiteral("downmix"), 2},
        {QStringLiteral("quad"), 4},      {QStringLiteral("hexagonal"), 6},  {QStringLiteral("octagonal"), 8},
        {QStringLiteral("hexadecagonal"), 16}};
    // Compared by prefix, so anything that follows the name in the layout text is ignored.
    for (const auto &n : named)
        if (layout.startsWith(n.first))
            return n.second;
    return 0;
}

// Subtitle codecs as libavcodec describes them: text, pictures, or both (teletext).
void subtitleForm(const QString &codec, SourceTrack *t)
{
    static const QSet<QString> text{
        QStringLiteral("text"),     QStringLiteral("ssa"),       QStringLiteral("ass"),
        QStringLiteral("mov_text"), QStringLiteral("srt"),       QStringLiteral("subrip"),
        QStringLiteral("microdvd"), QStringLiteral("eia_608"),   QStringLiteral("jacosub"),
        QStringLiteral("sami"),     QStringLiteral("realtext"),  QStringLiteral("stl"),
        QStringLiteral("subviewer"), QStringLiteral("subviewer1"), QStringLiteral("webvtt"),
        QStringLiteral("mpl2"),     QStringLiteral("vplayer"),   QStringLiteral("pjs"),
        QStringLiteral("hdmv_text_subtitle"), QStringLiteral("ttml"), QStringLiteral("arib_caption")};
    static const QSet<QString> pictures{QStringLiteral("dvd_subtitle"), QStringLiteral("dvb_subtitle"),
                                        QStringLiteral("xsub"), QStringLiteral("hdmv_pgs_subtitle")};
    // Names are compared whole and in lower case as listed; a codec in neither set leaves both
    // flags false.
    t->textSubtitle = text.contains(codec);
    t->bitmapSubtitle = pictures.contains(codec);
}

} // namespace

// Goes over the text twice. The first pass looks for a failure line and needs the path to
// recognise it; the second reads the streams from a copy with the path taken out.
EncoderTracks tracksFromEncoderText(const QString &text, const QString &inputPath)
{
    EncoderTracks result;
    // Opened, but no stream found in it: the encoder ends before listing
    // the input.
    for (const QString &line : splitLines(text, Qt::SkipEmptyParts))
        if (inputFailureReason(line, inputPath).startsWith(QLatin1String("could not find codec parameters")))
            result.opened = true;
    QString rest = text;
    if (!inputPath.isEmpty())
        rest.remove(inputPath); // a name may hold anything, even a line end
    static const QRegularExpression input(QStringLiteral("^Input #0, (.*), from '"));
    // The \S* takes whatever is attached to the stream number, such as an id or "(eng)". The codec
    // ends at the first space or comma, so "h264 (High), yuv420p" gives "h264" and leaves the rest
    // as details.
    static const QRegularExpression stream(
        QStringLiteral("^\\s*Stream #0:\\d+\\S*: (Video|Audio|Subtitle|Data|Attachment): ([^ ,]+)(.*)$"));
    // The comma in front and the space or comma behind keep a codec tag such as "/ 0x31637661)"
    // from being read as a picture size.
    static const QRegularExpression size(QStringLiteral(", (\\d+)x(\\d+)[ ,]"));
    static const QRegularExpression sound(QStringLiteral(", (\\d+) Hz, ([^,]+)"));
    bool imageReader = false;
    bool inFirstInput = false;
    for (const QString &line : splitLines(rest, Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch m = input.match(line); m.hasMatch()) {
            result.opened = true;
            inFirstInput = true;
            // A still read by an image demuxer is a "video" of one picture.
            const QString format = m.captured(1);
            // Remembered from the input line, because the stream lines that follow don't name the
            // demuxer.
            imageReader = format == QLatin1String("image2") || format.endsWith(QLatin1String("_pipe"));
            continue;
        }
        // An output's streams can be numbered #0 as well, so without this reset they would be
        // added to the source's tracks.
        if (line.startsWith(QLatin1String("Input #")) || line.startsWith(QLatin1String("Output #")))
            inFirstInput = false;
        const QRegularExpressionMatch m = stream.match(line);
        if (!inFirstInput || !m.hasMatch())
            continue;
        SourceTrack t;
        const QString kind = m.captured(1);
        t.codec = m.captured(2);
        // The added space lets a size at the very end of the line match, since the size pattern
        // wants a character after it.
        const QString details = m.captured(3) + QLatin1Char(' ');
        t.isDefault = details.contains(QLatin1String("(default)"));
        t.attachedPicture = details.contains(QLatin1String("(attached pic)"));
        if (kind == QLatin1String("Video")) {
            t.kind = SourceTrack::Kind::Video;
            const QRegularExpressionMatch s = size.match(details);
            // A missing or zero size makes the codec "none", which hasDecodableTrack passes over.
            if (!s.hasMatch() || s.captured(1).toInt() <= 0 || s.captured(2).toInt() <= 0)
                t.codec = QStringLiteral("none");
            // Combined with the flag from the line, so a cover picture in an ordinary container
            // keeps its mark.
            t.attachedPicture = t.attachedPicture || imageReader;
        } else if (kind == QLatin1String("Audio")) {
            t.kind = SourceTrack::Kind::Audio;
            const QRegularExpressionMatch s = sound.match(details);
            t.channels = s.hasMatch() ? layoutChannels(s.captured(2).trimmed()) : 0;
            // A missing or zero sample rate, or a layout read as 0 channels, has the same effect
            // as a picture without a size.
            if (!s.hasMatch() || s.captured(1).toInt() <= 0 || t.channels <= 0)
                t.codec = QStringLiteral("none");
        } else if (kind == QLatin1String("Subtitle")) {
            t.kind = SourceTrack::Kind::Subtitle;
            subtitleForm(t.codec, &t);
        } else {
            t.kind = SourceTrack::Kind::Other;
        }
        // Tracks of every kind are added, also those with codec "none", so the list keeps the
        // order of the stream lines.
        result.tracks << t;
    }
    return result;
}

// An attached picture counts as video here; subtitles or data alone don't make a file decodable.
bool hasDecodableTrack(const QList<SourceTrack> &tracks)
{
    for (const SourceTrack &t : tracks)
        if ((t.kind == SourceTrack::Kind::Video || t.kind == SourceTrack::Kind::Audio) && t.codec != QLatin1String("none"))
            return true;
    return false;
}
