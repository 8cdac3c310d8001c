#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tracks of a source as the probe helper found them, and which of them a
// conversion keeps. By itself the encoder keeps one video, the audio track
// with the most channels and at most one subtitle track; a conversion
// instead keeps the first video, every audio track in source order (or the
// default one where the container holds a single audio track) and the
// subtitles the container can hold, converted where needed.
struct SourceTrack
{
    enum class Kind { Video, Audio, Subtitle, Other };
    Kind kind = Kind::Other;
    QString codec;        // libavcodec's name, "none" when unknown
    int channels = 0;     // audio
    bool isDefault = false;
    bool attachedPicture = false; // a cover picture, not a moving one
    bool textSubtitle = false;
    bool bitmapSubtitle = false;

    bool operator==(const SourceTrack &o) const;
};

// One line of text, for the probe helper's answer and the file list's row:
// a token per track, separated by spaces, "kind:codec:channels:flags".
QString tracksToText(const QList<SourceTrack> &tracks);
// False when the text is not of that form; an empty text is no tracks.
bool tracksFromText(const QString &text, QList<SourceTrack> *tracks);

// Whether the tracks hold a moving picture (a cover picture does not count).
bool hasMovingPicture(const QList<SourceTrack> &tracks);

struct TrackChoice
{
    QStringList arguments; // -map and per-track codec options, before the preset's own
    QStringList dropped;   // "audio track 2 (ac3)", in source order
};

// The mapping for a conversion of these tracks with these encoder options
// into a file of this extension. No tracks (the probe found none): no
// arguments, the encoder's own choice. Options that leave a kind out (-vn,
// -an, -sn) or map tracks themselves (-map) are respected.
TrackChoice chooseTracks(const QList<SourceTrack> &tracks, const QStringList &options, const QString &extension);
// "Dropped: audio track 2 (ac3), subtitle track 1 (dvd_subtitle)"; empty when nothing was.
// The row keeps this English form (reports and journals use it).
QString droppedText(const QStringList &dropped);
// That text in the user's language, for the row's tooltip and the console;
// a text of another form is returned as it is.
QString droppedTextShown(const QString &text);
