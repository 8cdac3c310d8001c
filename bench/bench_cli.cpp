// Eight generated 10-second clips converted by kestrovid-cli, against a shell
// loop of ffmpeg with the same options. The program's probe of every file is
// part of its time. Prints each run and the median ratio.
#include "Encoder.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The custom format the program is asked for, and the options it gives the encoder.
const QStringList kCliFormat{"--custom", "--custom-container", "MP4", "--vcodec", "libx264", "--acodec", "aac",
                             "--vbitrate", "1000", "--abitrate", "128", "--sample-rate", "44.1", "--channels", "2",
                             "--fps", "25"};
const QString kEncoderOptions = "-ar 44100 -ab 128000 -acodec aac -ac 2 -vcodec libx264 -b 1000000 -r 25";
constexpr int kClips = 8;

double runLoop(const QStringList &clips, const QString &outDir)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    const QString script = QStringLiteral("out=$1; enc=$2; shift 2\n"
                                          "for f; do b=${f##*/}; \"$enc\" -i \"$f\" %1 -y \"$out/${b%.*}.MP4\" || exit 1; done\n")
                               .arg(kEncoderOptions);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start("/bin/sh", QStringList{"-c", script, "sh", outDir, encoderProgram()} + clips);
    p.waitForFinished(-1);
    p.readAll();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "the shell loop failed\n");
    return t.nsecsElapsed() / 1e6;
}

double runCli(const QStringList &clips, const QString &outDir, const QString &settingsDir)
{
    QDir(outDir).removeRecursively();
    QElapsedTimer t;
    t.start();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTROVID_SETTINGS_DIR", settingsDir);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationDirPath() + "/kestrovid-cli", kCliFormat + QStringList{"--out", outDir} + clips);
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    p.readAllStandardError();
    if (p.exitCode() != 0 || out.count("Complete\t") != clips.size())
        std::fprintf(stderr, "kestrovid-cli failed: %s\n", out.constData());
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    QStringList clips;
    for (int i = 0; i < kClips; ++i) {
        const QString clip = dir.filePath(QString("src/clip%1.avi").arg(i));
        QDir().mkpath(dir.filePath("src"));
        if (!testsupport::makeClip(clip, 10, {"-c:v", "mpeg4", "-c:a", "mp3"}, "640x480")) {
            std::fprintf(stderr, "could not make the clips\n");
            return 1;
        }
        clips << clip;
    }
    std::printf("%d clips of 10 s, 640x480, libx264 1000k + aac 128k; %d runs (ms)\n", kClips, runs);
    std::printf("%4s %12s %14s %8s\n", "run", "shell loop", "kestrovid-cli", "ratio");
    QList<double> loop, cli, ratios;
    for (int i = 0; i < runs; ++i) {
        double l, c;
        if (i % 2) {
            c = runCli(clips, dir.filePath("cli"), dir.filePath("settings"));
            l = runLoop(clips, dir.filePath("loop"));
        } else {
            l = runLoop(clips, dir.filePath("loop"));
            c = runCli(clips, dir.filePath("cli"), dir.filePath("settings"));
        }
        loop << l;
        cli << c;
        ratios << c / l;
        std::printf("%4d %12.1f %14.1f %8.3f\n", i + 1, l, c, c / l);
    }
    std::printf("median %10.1f %14.1f %8.3f  (kestrovid-cli / shell loop)\n", median(loop), median(cli), median(ratios));
    return 0;
}
