// The muxer FFmpeg would pick for an output's name, from libavformat loaded
// when first asked.
#include "MuxerName.h"

#include <QFile>
#include <QLibrary>
#include <QThreadPool>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using GuessFormat = const AVOutputFormat *(*)(const char *, const char *, const char *);

// Loaded once, by whichever thread asks first; the others wait for it.
GuessFormat guessFormat()
{
    static const GuessFormat guess = [] {
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("avformat-%1").arg(LIBAVFORMAT_VERSION_MAJOR));
#else
        QLibrary library(QStringLiteral("avformat"), LIBAVFORMAT_VERSION_MAJOR);
#endif
        // Stays loaded for the program's life (QLibrary unloads only on unload()).
        return reinterpret_cast<GuessFormat>(library.resolve("av_guess_format"));
    }();
    return guess;
}

} // namespace

MuxerFacts muxerFactsForFileName(const QString &fileName)
{
    MuxerFacts facts;
    const GuessFormat guess = guessFormat();
    const AVOutputFormat *format = guess ? guess(nullptr, QFile::encodeName(fileName).constData(), nullptr) : nullptr;
    if (!format || !format->name)
        return facts;
    facts.name = QString::fromLatin1(format->name);
    facts.keepsPictureTimes = format->flags & AVFMT_VARIABLE_FPS;
    return facts;
}

QString muxerForFileName(const QString &fileName)
{
    return muxerFactsForFileName(fileName).name;
}

void preloadMuxerNames()
{
    QThreadPool::globalInstance()->start([] { guessFormat(); });
}
