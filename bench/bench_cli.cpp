// Eight generated 10-second clips converted by kestrovid-cli, against a shell
// loop of ffmpeg with the same options. The program's probe of every file is
// part of its time.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// The custom format the program is asked for, and the options it gives the encoder.
const QStringList kCliFormat{"--custom", "--custom-container", "MP4", "--vcodec", "libx264", "--acodec", "aac",
                             "--vbitrate", "1000", "--abitrate", "128", "--sample-rate", "44.1", "--channels", "2",
                             "--fps", "25"};
const QString kEncoderOptions = "-ar 44100 -ab 128000 -acodec aac -ac 2 -vcodec libx264 -b 1000000 -r 25";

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    const QStringList clips = bench::makeClips(dir.path(), 8, 10, "avi", {"-c:v", "mpeg4", "-c:a", "mp3"});
    if (clips.isEmpty())
        return 1;
    std::printf("8 clips of 10 s, 640x480, libx264 1000k + aac 128k; %d runs (ms)\n", runs);
    bench::compare(
        runs, "shell loop", [&] { return bench::runShellLoop(clips, dir.filePath("loop"), kEncoderOptions, "MP4"); },
        "kestrovid-cli", [&] { return runCli(clips, dir.filePath("cli"), dir.filePath("settings")); });
    return 0;
}
