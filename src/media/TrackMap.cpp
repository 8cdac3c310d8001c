// A source's tracks as text (the probe helper's and the saved list's form), and which of them a conversion keeps.
#include "TrackMap.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace {

// The letters are the stored form of a kind; the switch in tracksFromText reads them back, so both
// must change together.
QChar kindLetter(SourceTrack::Kind kind)
{
    switch (kind) {
    case SourceTrack::Kind::Video: return QLatin1Char('v');
    case SourceTrack::Kind::Audio: return QLatin1Char('a');
    case SourceTrack::Kind::Subtitle: return QLatin1Char('s');
    case SourceTrack::Kind::Other: break;
    }
    return QLatin1Char('o');
}

// These English words go into the dropped list, where the pattern in droppedTextShown looks for
// them. "other" is not among its words, as chooseTracks does not report such tracks.
QString kindWord(SourceTrack::Kind kind)
{
    switch (kind) {
    case SourceTrack::Kind::Video: return QStringLiteral("video");
    case SourceTrack::Kind::Audio: return QStringLiteral("audio");
    case SourceTrack::Kind::Subtitle: return QStringLiteral("subtitle");
    case SourceTrack::Kind::Other: break;
    }
    return QStringLiteral("other");
}

// Containers that hold one audio track (or whose players play only one).
bool holdsOneAudioTrack(const QString &extension)
{
    static const QSet<QString> one{"mp3", "wav", "flac", "opus", "ogg", "oga", "m4a", "aac", "ac3", "flv",
                                   "wma", "mp2", "amr", "spx", "rm"};
    // The set is in lower case and without dots: "MP3" is found, ".mp3" is not.
    return one.contains(extension.toLower());
}

// Which subtitle rules a container follows; None means that every subtitle track is left out.
enum class SubtitleHome { None, Matroska, Mp4, WebM };

SubtitleHome subtitleHome(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("mkv") || e == QLatin1String("mka"))
        return SubtitleHome::Matroska;
    if (e == QLatin1String("mp4") || e == QLatin1String("m4v") || e == QLatin1String("mov")
        || e == QLatin1String("3gp"))
        return SubtitleHome::Mp4;
    if (e == QLatin1String("webm"))
        return SubtitleHome::WebM;
    return SubtitleHome::None;
}

// The subtitle codec for the container, "copy" to keep the track as it is,
// empty when the container cannot hold it.
QString subtitleCodec(SubtitleHome home, const SourceTrack &t)
{
    switch (home) {
    case SubtitleHome::Matroska: {
        // Matroska takes these as they are, bitmap subtitles included. Other text subtitles become
        // srt, and what is neither listed nor text gets an empty codec and is left out.
        static const QSet<QString> kept{"subrip", "ass", "ssa", "webvtt", "dvd_subtitle", "hdmv_pgs_subtitle",
                                        "dvb_subtitle"};
        if (kept.contains(t.codec))
            return QStringLiteral("copy");
        return t.textSubtitle ? QStringLiteral("srt") : QString();
    }
    // Even a text track is converted here, subrip to mov_text for example, while a bitmap track
    // cannot be turned into text and gets an empty codec.
    case SubtitleHome::Mp4: return t.textSubtitle ? QStringLiteral("mov_text") : QString();
    case SubtitleHome::WebM: return t.textSubtitle ? QStringLiteral("webvtt") : QString();
    case SubtitleHome::None: break;
    }
    return QString();
}

} // namespace

bool SourceTrack::operator==(const SourceTrack &o) const
{
    // Compares field by field, so a field added to SourceTrack has to be added here too or a
    // change in it goes unnoticed.
    return kind == o.kind && codec == o.codec && channels == o.channels && isDefault == o.isDefault
           && attachedPicture == o.attachedPicture && textSubtitle == o.textSubtitle
           && bitmapSubtitle == o.bitmapSubtitle;
}

QString tracksToText(const QList<SourceTrack> &tracks)
{
    QStringList tokens;
    for (const SourceTrack &t : tracks) {
        QString flags;
        if (t.isDefault)
            flags += QLatin1Char('d');
        if (t.attachedPicture)
            flags += QLatin1Char('p');
        if (t.textSubtitle)
            flags += QLatin1Char('t');
        if (t.bitmapSubtitle)
            flags += QLatin1Char('b');
        QString codec = t.codec;
        // A space separates tokens and a colon separates parts, so neither may stay in a codec
        // name: "a b:c" is written as "a_b_c" and is read back in that form.
        codec.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
        // An empty codec is written as "none" because tracksFromText refuses an empty one. A
        // default ac3 track with six channels becomes "a:ac3:6:d"; without flags the last colon
        // stays, as in "a:ac3:6:".
        tokens << QStringLiteral("%1:%2:%3:%4").arg(kindLetter(t.kind)).arg(codec.isEmpty() ? QStringLiteral("none") : codec).arg(t.channels).arg(flags);
    }
    return tokens.join(QLatin1Char(' '));
}

bool tracksFromText(const QString &text, QList<SourceTrack> *tracks)
{
    tracks->clear();
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QStringList parts = token.split(QLatin1Char(':'));
        // A token without flags still has four parts, the last one empty, because of its closing
        // colon.
        if (parts.size() != 4 || parts.at(0).size() != 1 || parts.at(1).isEmpty())
            return false;
        SourceTrack t;
        switch (parts.at(0).at(0).unicode()) {
        case 'v': t.kind = SourceTrack::Kind::Video; break;
        case 'a': t.kind = SourceTrack::Kind::Audio; break;
        case 's': t.kind = SourceTrack::Kind::Subtitle; break;
        case 'o': t.kind = SourceTrack::Kind::Other; break;
        default: return false;
        }
        t.codec = parts.at(1);
        bool ok = false;
        t.channels = parts.at(2).toInt(&ok);
        if (!ok || t.channels < 0)
            return false;
        // An unknown flag fails the whole text. The tracks of the tokens before it are already in
        // *tracks by then, so the list counts only when the result is true.
        for (const QChar f : parts.at(3)) {
            switch (f.unicode()) {
            case 'd': t.isDefault = true; break;
            case 'p': t.attachedPicture = true; break;
            case 't': t.textSubtitle = true; break;
            case 'b': t.bitmapSubtitle = true; break;
            default: return false;
            }
        }
        tracks->append(t);
    }
    return true;
}

bool hasMovingPicture(const QList<SourceTrack> &tracks)
{
    for (const SourceTrack &t : tracks)
        if (t.kind == SourceTrack::Kind::Video && !t.attachedPicture && t.codec != QLatin1String("none"))
            return true;
    return false;
}

TrackChoice chooseTracks(const QList<SourceTrack> &tracks, const QStringList &options, const QString &extension)
{
    TrackChoice choice;
    // Options are compared whole, so "-map_metadata" does not count as "-map". A filter graph
    // brings its own outputs, and tracks mapped here would be added to them.
    if (tracks.isEmpty() || options.contains(QStringLiteral("-map"))
        || options.contains(QStringLiteral("-filter_complex")) || options.contains(QStringLiteral("-lavfi")))
        return choice;
    const bool noVideo = options.contains(QStringLiteral("-vn"));
    const bool noAudio = options.contains(QStringLiteral("-an"));
    const bool noSubtitles = options.contains(QStringLiteral("-sn"));

    // Which tracks go, by their index in the source.
    QList<int> video;
    QList<int> audio;
    QList<QPair<int, QString>> subtitles; // index, codec
    // The first usable video track of either sort, a cover included; movingPicture is the first
    // that is not a cover. Both stay -1 when there is none.
    int picture = -1;
    int movingPicture = -1;
    for (int i = 0; i < tracks.size(); ++i) {
        const SourceTrack &t = tracks.at(i);
        if (t.kind != SourceTrack::Kind::Video || t.codec == QLatin1String("none"))
            continue;
        if (!t.attachedPicture && movingPicture < 0)
            movingPicture = i;
        if (picture < 0)
            picture = i;
    }
    if (!noVideo) {
        // With a cover at index 0 and a film at 1, track 1 is taken; a song whose only video track
        // is its cover keeps the cover.
        const int chosen = movingPicture >= 0 ? movingPicture : picture;
        if (chosen >= 0)
            video << chosen;
    }
    if (!noAudio) {
        for (int i = 0; i < tracks.size(); ++i)
            if (tracks.at(i).kind == SourceTrack::Kind::Audio && tracks.at(i).codec != QLatin1String("none"))
                audio << i;
        // The first track marked default wins, or the first audio track when none is marked. With
        // audio at 1 and 2, and 2 the default, an mp3 gets only track 2.
        if (audio.size() > 1 && holdsOneAudioTrack(extension)) {
            int chosen = audio.first();
            for (const int i : std::as_const(audio))
                if (tracks.at(i).isDefault) {
                    chosen = i;
                    break;
                }
            audio = {chosen};
        }
    }
    if (!noSubtitles) {
        const SubtitleHome home = subtitleHome(extension);
        for (int i = 0; i < tracks.size(); ++i) {
            if (tracks.at(i).kind != SourceTrack::Kind::Subtitle)
                continue;
            const QString codec = subtitleCodec(home, tracks.at(i));
            if (!codec.isEmpty())
                subtitles << qMakePair(i, codec);
        }
    }

    // The order of the -map options is the order of the tracks in the output: video, then audio,
    // then subtitles.
    for (const int i : std::as_const(video))
        choice.arguments << QStringLiteral("-map") << QStringLiteral("0:%1").arg(i);
    for (const int i : std::as_const(audio))
        choice.arguments << QStringLiteral("-map") << QStringLiteral("0:%1").arg(i);
    // -c:s counts the subtitle tracks of the output, not of the source. If source track 3 is left
    // out and track 5 kept as mov_text, the options are "-map 0:5 -c:s:0 mov_text".
    for (int n = 0; n < subtitles.size(); ++n)
        choice.arguments << QStringLiteral("-map") << QStringLiteral("0:%1").arg(subtitles.at(n).first)
                         << QStringLiteral("-c:s:%1").arg(n) << subtitles.at(n).second;
    if (choice.arguments.isEmpty())
        return choice; // nothing the encoder can use: it says so itself

    // What is left out, told per kind with its number among its kind.
    QSet<int> kept(video.begin(), video.end());
    kept.unite(QSet<int>(audio.begin(), audio.end()));
    for (const auto &s : std::as_const(subtitles))
        kept.insert(s.first);
    QHash<SourceTrack::Kind, int> numbers;
    for (int i = 0; i < tracks.size(); ++i) {
        const SourceTrack &t = tracks.at(i);
        // Counted before any track is skipped, so kept tracks count too and numbers start at 1:
        // when the first audio track stays and the second goes, the text says "audio track 2".
        const int number = ++numbers[t.kind];
        if (kept.contains(i) || t.kind == SourceTrack::Kind::Other)
            continue;
        // A kind the options leave out on purpose is no loss to report.
        if ((t.kind == SourceTrack::Kind::Video && noVideo) || (t.kind == SourceTrack::Kind::Audio && noAudio)
            || (t.kind == SourceTrack::Kind::Subtitle && noSubtitles))
            continue;
        // droppedTextShown takes this wording apart again, so its pattern has to follow any change
        // here.
        choice.dropped << QStringLiteral("%1 track %2 (%3)").arg(kindWord(t.kind)).arg(number).arg(t.codec);
    }
    return choice;
}

QString droppedText(const QStringList &dropped)
{
    // The prefix and the ", " between items are also what droppedTextShown splits on.
    return dropped.isEmpty() ? QString() : QStringLiteral("Dropped: ") + dropped.join(QStringLiteral(", "));
}

QString droppedTextShown(const QString &text)
{
    const QString prefix = QStringLiteral("Dropped: ");
    if (!text.startsWith(prefix))
        return text;
    static const QRegularExpression item(QStringLiteral("^(video|audio|subtitle) track (\\d+) \\((.*)\\)$"));
    QStringList shown;
    for (const QString &part : text.mid(prefix.size()).split(QStringLiteral(", "))) {
        const QRegularExpressionMatch m = item.match(part);
        // One item of another form returns the whole text untouched, so the user never sees a
        // half-translated list.
        if (!m.hasMatch())
            return text;
        const QString kind = m.captured(1);
        // Each kind has a whole phrase of its own, so a translation can fit word order and grammar
        // to it. The macro only marks the text for the translation tools; the lookup follows
        // below, under the same "TrackMap" context.
        const char *words = kind == QLatin1String("video")   ? QT_TRANSLATE_NOOP("TrackMap", "video track %1 (%2)")
                            : kind == QLatin1String("audio") ? QT_TRANSLATE_NOOP("TrackMap", "audio track %1 (%2)")
                                                             : QT_TRANSLATE_NOOP("TrackMap", "subtitle track %1 (%2)");
        // Both values go in with one call, so a "%2" inside a captured text is not taken for a
        // placeholder.
        shown << QCoreApplication::translate("TrackMap", words).arg(m.captured(2), m.captured(3));
    }
    return QCoreApplication::translate("TrackMap", "Dropped: %1")
        .arg(shown.join(QStringLiteral(", ")));
}
