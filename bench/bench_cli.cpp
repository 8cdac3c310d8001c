// Eight generated 10-second clips converted by kestrovid-cli, against a shell
// loop of ffmpeg with the same options. The program's probe of every file is
// part of its time.
//
// With --dry-run: `kestrovid-cli --dry-run` over a folder of one-second
// clips, on all cores and under `taskset -c 0,1`, beside
// `xargs -P$(nproc) ffprobe` and one mediainfo process, interleaved.
//
//   bench_cli [runs]
//   bench_cli --dry-run [clip count] [runs]
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The custom format the program is asked for, and the options it gives the encoder.
const QStringList kCliFormat{"--custom", "--custom-container", "MP4", "--vcodec", "libx264", "--acodec", "aac",
                             "--vbitrate", "1000", "--abitrate", "128", "--sample-rate", "44.1", "--channels", "2",
                             "--fps", "25"};
// The same settings as kCliFormat in the encoder's own units: 44.1 kHz becomes 44100, 128 kbit/s
// becomes 128000 and 1000 kbit/s becomes 1000000. Change both together, or the shell loop and the
// program no longer do equal work.
const QString kEncoderOptions = "-ar 44100 -ab 128000 -acodec aac -ac 2 -vcodec libx264 -b 1000000 -r 25";

// Wall time in milliseconds of one kestrovid-cli process over all the clips, its start and exit
// included.
double runCli(const QStringList &clips, const QString &outDir, const QString &settingsDir)
{
    // Cleared before the timer starts, so each run begins without the outputs of the one before
    // and the deletion isn't counted.
    QDir(outDir).removeRecursively();
    QElapsedTimer t;
    t.start();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTROVID_SETTINGS_DIR", settingsDir);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    // The program is looked for beside this benchmark's own executable, not on the PATH.
    p.start(QCoreApplication::applicationDirPath() + "/kestrovid-cli", kCliFormat + QStringList{"--out", outDir} + clips);
    // -1 lifts QProcess's default limit of 30 seconds, which a slow batch could pass.
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    p.readAllStandardError();
    // One "Complete" line is expected per clip: with eight clips, seven such lines are reported as
    // a failure even if the exit code is 0.
    if (p.exitCode() != 0 || out.count("Complete\t") != clips.size())
        std::fprintf(stderr, "kestrovid-cli failed: %s\n", out.constData());
    return t.nsecsElapsed() / 1e6;
}

// Fills one row per contender for each CPU set, then prints the two tables; returns 1 if the clips
// can't be made.
int dryRunTable(int count, int runs)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("clips"));
    // The validity test comes first, so no clip is made without a temporary folder.
    // idealThreadCount can be 1, hence the floor of 2.
    if (!tmp.isValid() || !bench::makeShortClips(dir, count, qMax(2, QThread::idealThreadCount())))
        return 1;
    std::printf("kestrovid-cli --dry-run over %d one-second mp4 clips, %d cores, %d runs, wall time in ms\n", count,
                QThread::idealThreadCount(), runs);
    // Settings go to the temporary folder, and an inherited KESTROVID_FFMPEG is dropped, so the
    // caller's environment doesn't decide either.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), tmp.filePath(QStringLiteral("settings")));
    env.remove(QStringLiteral("KESTROVID_FFMPEG"));
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
    const QStringList args{QStringLiteral("--dry-run"), QStringLiteral("--out"), tmp.filePath(QStringLiteral("out")),
                           dir};
    bench::mediainfoOnce(QString(), dir); // warms the file cache

    // Index s means the same CPU set here and in the three row lists, so a third set needs their
    // size of 2 raised too.
    const QStringList cpuSets{QString(), QStringLiteral("0,1")};
    QList<bench::Row> ours(2), ffprobe(2), mediainfo(2);
    int lines = 0;
    for (int run = 0; run < runs; ++run) {
        for (int s = 0; s < cpuSets.size(); ++s) {
            const auto cliRun = [&] {
                QByteArray out;
                ours[s].values << bench::timedRun(cpuSets.at(s), cli, args, &out, env);
                // Counted once timedRun has returned, so searching the output adds nothing to the
                // measured time.
                lines = out.count("Waiting Conversion\t");
            };
            // The program goes last in even runs and first in odd ones: with three runs it is
            // last, first, last. A drift in the machine's load then doesn't always fall on the
            // same contender.
            if (run % 2)
                cliRun();
            ffprobe[s].values << bench::xargsFfprobe(cpuSets.at(s), dir);
            mediainfo[s].values << bench::mediainfoOnce(cpuSets.at(s), dir);
            if (!(run % 2))
                cliRun();
        }
    }
    for (int s = 0; s < cpuSets.size(); ++s) {
        std::printf("\n%s:\n", cpuSets.at(s).isEmpty() ? "all cores" : "taskset -c 0,1");
        bench::printRow("kestrovid-cli --dry-run", ours[s]);
        bench::printRow("xargs -P$(nproc) ffprobe", ffprobe[s]);
        bench::printRow("mediainfo, one process", mediainfo[s]);
        bench::printVerdict("dry run", ours[s], ffprobe[s], mediainfo[s]);
        std::printf("; %d of %d waiting\n", lines, count);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before runCli or dryRunTable asks for applicationDirPath.
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--dry-run")
        return dryRunTable(argc > 2 ? atoi(argv[2]) : 1000, argc > 3 ? atoi(argv[3]) : 3);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    const QStringList clips = bench::makeClips(dir.path(), 8, 10, "avi", {"-c:v", "mpeg4", "-c:a", "mp3"});
    if (clips.isEmpty())
        return 1;
    std::printf("8 clips of 10 s, 640x480, libx264 1000k + aac 128k; %d runs (ms)\n", runs);
    // Each side writes to its own folder, while the settings folder is kept from run to run.
    bench::compare(
        runs, "shell loop", [&] { return bench::runShellLoop(clips, dir.filePath("loop"), kEncoderOptions, "MP4"); },
        "kestrovid-cli", [&] { return runCli(clips, dir.filePath("cli"), dir.filePath("settings")); });
    return 0;
}
