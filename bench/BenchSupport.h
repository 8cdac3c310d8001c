#pragma once

// Shared by the benchmark programs: generated clips, the plain shell loop of
// the encoder they are measured against, and the side-by-side table.

#include "Encoder.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// `count` clips of `seconds` seconds at 640x480 in dir/src, named clip0.EXT ...
inline QStringList makeClips(const QString &dir, int count, double seconds, const QString &ext,
                             const QStringList &codecArgs)
{
    QDir().mkpath(dir + QStringLiteral("/src"));
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString clip = QStringLiteral("%1/src/clip%2.%3").arg(dir).arg(i).arg(ext);
        if (!testsupport::makeClip(clip, seconds, codecArgs, QStringLiteral("640x480")))
            return {};
        clips << clip;
    }
    return clips;
}

// for f; do ffmpeg -i "$f" OPTIONS -y "$out/<name>.EXT"; done — the way a
// user converts a folder by hand. Returns the wall time in ms.
inline double runShellLoop(const QStringList &clips, const QString &outDir, const QString &options,
                           const QString &ext)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    const QString script =
        QStringLiteral("out=$1; enc=$2; shift 2\n"
                       "for f; do b=${f##*/}; \"$enc\" -i \"$f\" %1 -y \"$out/${b%.*}.%2\" || exit 1; done\n")
            .arg(options, ext);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), outDir,
                                                   encoderProgram()}
                                            + clips);
    p.waitForFinished(-1);
    p.readAll();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "the shell loop failed\n");
    return t.nsecsElapsed() / 1e6;
}

// Runs both sides `runs` times, alternating which goes first so that warm
// caches favour neither, and prints each run and the medians.
inline void compare(int runs, const char *plainName, const std::function<double()> &plain, const char *oursName,
                    const std::function<double()> &ours)
{
    std::printf("%4s %14s %14s %8s\n", "run", plainName, oursName, "ratio");
    QList<double> a, b, ratios;
    for (int i = 0; i < runs; ++i) {
        double x, y;
        if (i % 2) {
            y = ours();
            x = plain();
        } else {
            x = plain();
            y = ours();
        }
        a << x;
        b << y;
        ratios << y / x;
        std::printf("%4d %14.1f %14.1f %8.3f\n", i + 1, x, y, y / x);
    }
    std::printf("median %12.1f %14.1f %8.3f  (%s / %s)\n", median(a), median(b), median(ratios), oursName, plainName);
}

} // namespace bench
