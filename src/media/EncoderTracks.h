#pragma once

#include "TrackMap.h"

#include <QList>
#include <QString>

// What the encoder's own probe (`ffmpeg -i FILE`, printed on its standard
// error) says of a file's tracks, read as the probe helper reads them from
// libavformat: the same kinds, codec names, channels and flags, and "none"
// as the codec of a picture or sound track without the facts a decoder needs
// (a picture size; a sample rate and channels).
struct EncoderTracks
{
    bool opened = false; // the encoder opened the input (and listed it, or found no stream in it)
    QList<SourceTrack> tracks;
};

// inputPath is the path as the encoder was given it; its echo in the text is
// not read as tracks.
EncoderTracks tracksFromEncoderText(const QString &text, const QString &inputPath);

// Whether any track is a picture or a sound a decoder can read.
bool hasDecodableTrack(const QList<SourceTrack> &tracks);
