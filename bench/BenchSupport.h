#pragma once

// Shared by the benchmark programs: generated clips, the plain shell loop of
// the encoder they are measured against, and the side-by-side table.

#include "Encoder.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sched.h>

namespace bench {

// The CPUs this process may run on (its affinity: what taskset gave it), in order.
inline QList<int> ownCpus()
{
    QList<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &set))
                cpus << i;
    if (cpus.isEmpty())
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            cpus << i;
    return cpus;
}

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// `count` clips of `seconds` seconds at `size` in dir/src, named clip0.EXT ...
inline QStringList makeClips(const QString &dir, int count, double seconds, const QString &ext,
                             const QStringList &codecArgs, const QString &size = QStringLiteral("640x480"))
{
    QDir().mkpath(dir + QStringLiteral("/src"));
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString clip = QStringLiteral("%1/src/clip%2.%3").arg(dir).arg(i).arg(ext);
        if (!testsupport::makeClip(clip, seconds, codecArgs, size))
            return {};
        clips << clip;
    }
    return clips;
}

// Runs a shell script with its arguments ("$1" ...) and returns the wall
// time in ms; what fails is reported under the name `what`.
inline double runShellScript(const QString &script, const QStringList &args, const char *what)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args);
    p.waitForFinished(-1);
    p.readAll();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", what);
    return t.nsecsElapsed() / 1e6;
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
    return runShellScript(script, QStringList{outDir, encoderProgram()} + clips, "the shell loop");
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

// The environment kestrovid-cli runs in here: its own settings folder and no
// display, so that it never touches the user's settings or a desktop.
inline QProcessEnvironment cliEnvironment(const QString &settingsDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), settingsDir);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Runs `program args` (under `taskset -c CPUS` when cpus is not empty) and
// returns the wall time in ms; its standard output goes to *out when given.
inline double timedRun(const QString &cpus, const QString &program, const QStringList &args,
                       QByteArray *out = nullptr, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    if (cpus.isEmpty())
        p.start(program, args);
    else
        p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, program} + args);
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray all = p.readAllStandardOutput();
    if (out)
        *out = all;
    return ms;
}

// `ls | xargs -P$(nproc) ffprobe` over the folder's files, the plain way to
// probe a folder with every core.
inline double xargsFfprobe(const QString &cpus, const QString &dir)
{
    return timedRun(cpus, QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("cd \"$1\" && ls | xargs -d '\\n' -n1 -P\"$(nproc)\" ffprobe -v quiet >/dev/null"),
                     QStringLiteral("sh"), dir});
}

// One mediainfo process over the whole folder.
inline double mediainfoOnce(const QString &cpus, const QString &dir)
{
    return timedRun(cpus, QStringLiteral("mediainfo"), {dir});
}

// The machine's load average over the last minute.
inline double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// `count` clips of one second at 160x120 in dir, made `parallel` at a time.
inline bool makeShortClips(const QString &dir, int count, int parallel)
{
    QDir().mkpath(dir);
    QList<QProcess *> running;
    int next = 0;
    bool ok = true;
    while (next < count || !running.isEmpty()) {
        while (next < count && running.size() < parallel) {
            auto *p = new QProcess;
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->setStandardInputFile(QProcess::nullDevice());
            p->start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=1:size=160x120:rate=25"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                      QStringLiteral("-shortest"), QStringLiteral("-y"),
                      QDir(dir).filePath(QStringLiteral("clip %1.mp4").arg(next, 4, 10, QLatin1Char('0')))});
            running << p;
            ++next;
        }
        QProcess *p = running.takeFirst();
        p->waitForFinished(120000);
        ok = ok && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
    }
    return ok;
}

// One row of a side-by-side table: the figures of every run, then the median.
struct Row
{
    QString name;
    QList<double> values;
    double median() const { return bench::median(values); }
};

// "  name    run1 run2 ...   median m"
inline void printRow(const char *name, const Row &row)
{
    std::printf("  %-34s", name);
    for (double v : row.values)
        std::printf(" %9.1f", v);
    std::printf("   median %9.1f\n", row.median());
}

// The closing line of a table: how our side compares with the other two.
inline void printVerdict(const char *ours, const Row &us, const Row &ffprobe, const Row &mediainfo)
{
    std::printf("  %s is %.1fx faster than xargs ffprobe, %.2fx the time of mediainfo", ours,
                ffprobe.median() / us.median(), us.median() / mediainfo.median());
}

} // namespace bench
