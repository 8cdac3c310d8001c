// The muxer FFmpeg would pick for an output's name.
#include "MuxerName.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

QString muxerForFileName(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    const AVOutputFormat *format = av_guess_format(nullptr, name.constData(), nullptr);
    return format && format->name ? QString::fromLatin1(format->name) : QString();
}
