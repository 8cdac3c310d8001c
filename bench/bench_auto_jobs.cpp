// Auto conversions at once against `xargs -P N` of the same encoder commands
// for every N from 1 to 8, on every core this process may use and under
// taskset on the first 8, 4 and 2 of them (so `taskset -c 11-14
// bench_auto_jobs` stays on those four). The batch is kestrovid-cli --jobs auto with a 720p H.264 preset of
// the catalog; xargs runs ffmpeg with that preset's options. The contenders
// take turns in a rotating order; each core set prints its runs, the medians
// and Auto's time over the best N's.
//
//     bench_auto_jobs [runs [seconds [clips [largest [others]]]]]
//
// (default 3 runs of 8 clips of 20 s at 720p, every core set; with largest
// only the sets of at most that many cores, "all" only the whole one; with
// others, that many programs of others keep a core of the set busy each
// through every run). One more Auto run, watched and not timed, prints the
// most encoders it ran at once and when it reached them.
#include "BenchSupport.h"
#include "Encoder.h"
#include "FormatCatalog.h"
#include "FormatState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <sched.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *kCategory = "Web and Sharing";
const char *kLabel = "H.264 HD 720p";
const char *kExtension = "mp4";

QString presetOptions()
{
    FormatCatalog catalog;
    FormatState state = FormatState::initial();
    if (!LoadPresets(catalog, state))
        return QString();
    for (const Preset &p : std::as_const(catalog.Presets))
        if (p.category == QLatin1String(kCategory) && p.label == QLatin1String(kLabel)
            && p.extension == QLatin1String(kExtension))
            return p.params;
    return QString();
}

double runXargs(const QString &cpus, const QStringList &clips, const QString &outDir, const QString &options, int n)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    const QString script =
        QStringLiteral("out=$1; enc=$2; n=$3; shift 3\n"
                       "printf '%s\\0' \"$@\" | OUT=\"$out\" ENC=\"$enc\" xargs -0 -n1 -P\"$n\" sh -c "
                       "'b=${1##*/}; \"$ENC\" -nostdin -i \"$1\" %1 -y \"$OUT/${b%.*}.%2\" >/dev/null 2>&1' sh\n")
            .arg(options, QLatin1String(kExtension));
    return bench::timedRun(cpus, QStringLiteral("/bin/sh"),
                           QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), outDir, encoderProgram(),
                                       QString::number(n)}
                               + clips);
}

// The encoders running under the process pid (its children named ffmpeg).
int encodersOf(qint64 pid)
{
    int n = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!entry.at(0).isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0 || !line.mid(line.indexOf('(') + 1).startsWith("ffmpeg)"))
            continue;
        if (line.mid(close + 2).split(' ').value(1).toLongLong() == pid)
            ++n;
    }
    return n;
}

// How Auto went: the most encoders at once, and when the first started and
// when the most were first reached (seconds from the start).
struct AutoTrace
{
    int most = 0;
    double first = -1;
    double reached = -1;
};

double runAuto(const QString &cpus, const QStringList &clips, const QString &outDir, const QString &settings,
               AutoTrace *trace)
{
    QDir(outDir).removeRecursively();
    const QProcessEnvironment env = bench::cliEnvironment(settings);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
    const QStringList args = QStringList{QStringLiteral("--quiet"), QStringLiteral("--jobs"), QStringLiteral("auto"),
                                         QStringLiteral("--category"), QLatin1String(kCategory), QStringLiteral("--codec"),
                                         QLatin1String(kLabel), QStringLiteral("--container"), QLatin1String(kExtension),
                                         QStringLiteral("--out"), outDir}
                             + clips;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // taskset execs the program: the pid stays the CLI's.
    if (cpus.isEmpty())
        p.start(cli, args);
    else
        p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, cli} + args);
    if (!trace) {
        p.waitForFinished(-1);
        return t.nsecsElapsed() / 1e6;
    }
    *trace = AutoTrace();
    while (!p.waitForFinished(20)) {
        const int n = encodersOf(p.processId());
        const double at = t.nsecsElapsed() / 1e9;
        if (n > 0 && trace->first < 0)
            trace->first = at;
        if (n > trace->most) {
            trace->most = n;
            trace->reached = at;
        }
    }
    return t.nsecsElapsed() / 1e6;
}

// Programs of others: each keeps one core busy until killed.
struct Spinners
{
    Spinners(const QString &cpus, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *p = new QProcess;
            const QStringList loop{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("while :; do :; done")};
            if (cpus.isEmpty())
                p->start(loop.first(), loop.mid(1));
            else
                p->start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus} + loop);
            p->waitForStarted();
            all << p;
        }
    }
    ~Spinners()
    {
        for (QProcess *p : std::as_const(all)) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }
    QList<QProcess *> all;
};

struct Contender
{
    QString name;
    std::function<double()> run;
    QList<double> ms;
};

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 3;
    const double seconds = argc > 2 ? atof(argv[2]) : 20;
    const int count = argc > 3 ? atoi(argv[3]) : 8;
    const QByteArray largest = argc > 4 ? QByteArray(argv[4]) : QByteArray();
    const int others = argc > 5 ? atoi(argv[5]) : 0;
    const QString options = presetOptions();
    if (options.isEmpty()) {
        std::fprintf(stderr, "the preset %s / %s / %s is not in the catalog\n", kCategory, kLabel, kExtension);
        return 1;
    }
    QTemporaryDir dir;
    const QStringList clips =
        bench::makeClips(dir.path(), count, seconds, QStringLiteral("mp4"), {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "aac"},
                         QStringLiteral("1280x720"));
    if (clips.isEmpty()) {
        std::fprintf(stderr, "no clips\n");
        return 1;
    }
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const QList<int> own = bench::ownCpus();
    const int cores = int(own.size());
    std::printf("%d clips of %g s, 1280x720 to %s (%s), %d runs; %d cores; %d programs of others busy\n", count,
                seconds, kLabel, qPrintable(options), runs, cores, others);
    const int most = largest.isEmpty() || largest == "all" ? cores : largest.toInt();
    QList<QPair<QString, QString>> sets;
    if (most >= cores)
        sets << qMakePair(QStringLiteral("all %1 cores").arg(cores), QString());
    for (const int n : {8, 4, 2})
        if (n < cores && n <= most && largest != "all") {
            QStringList first;
            for (int i = 0; i < n; ++i)
                first << QString::number(own.at(i));
            sets << qMakePair(QStringLiteral("%1 cores").arg(n), first.join(QLatin1Char(',')));
        }
    QStringList summary;
    for (const auto &set : std::as_const(sets)) {
        const QString cpus = set.second;
        std::vector<Contender> all;
        all.push_back({QStringLiteral("Auto"), [&] { return runAuto(cpus, clips, dir.filePath("auto"), settings, nullptr); }, {}});
        for (int n = 1; n <= 8; ++n)
            all.push_back({QStringLiteral("-P%1").arg(n),
                           [&, n] { return runXargs(cpus, clips, dir.filePath("xargs"), options, n); }, {}});
        std::printf("\n%s%s (seconds; load average before each run in the last column)\n%4s", qPrintable(set.first),
                    cpus.isEmpty() ? "" : qPrintable(QStringLiteral(", taskset -c ") + cpus), "run");
        for (const Contender &c : all)
            std::printf(" %7s", qPrintable(c.name));
        std::printf("   load\n");
        for (int i = 0; i < runs; ++i) {
            const double load = loadAverage();
            for (size_t k = 0; k < all.size(); ++k) {
                Contender &c = all[(k + size_t(i) * 3) % all.size()];
                const Spinners busy(cpus, others);
                c.ms << c.run();
            }
            std::printf("%4d", i + 1);
            for (const Contender &c : all)
                std::printf(" %7.2f", c.ms.last() / 1000);
            std::printf("   %.1f\n", load);
            std::fflush(stdout);
        }
        {
            // One more Auto run, watched and not timed: watching takes processor time.
            const Spinners busy(cpus, others);
            AutoTrace trace;
            const double ms = runAuto(cpus, clips, dir.filePath("auto"), settings, &trace);
            std::printf("%4s  Auto watched: %.2f s, %d jobs at %.2f s, the first at %.2f s\n", "", ms / 1000, trace.most,
                        trace.reached, trace.first);
        }
        std::printf("%4s", "med");
        double best = 0;
        int bestN = 0;
        for (size_t k = 0; k < all.size(); ++k) {
            const double m = bench::median(all[k].ms);
            std::printf(" %7.2f", m / 1000);
            if (k > 0 && (best == 0 || m < best)) {
                best = m;
                bestN = int(k);
            }
        }
        const double autoMs = bench::median(all[0].ms);
        const QString line = QStringLiteral("%1%6: Auto %2 s, best xargs -P%3 %4 s, Auto / best %5")
                                 .arg(set.first)
                                 .arg(autoMs / 1000, 0, 'f', 2)
                                 .arg(bestN)
                                 .arg(best / 1000, 0, 'f', 2)
                                 .arg(autoMs / best, 0, 'f', 3)
                                 .arg(others > 0 ? QStringLiteral(", %1 cores busy with others").arg(others) : QString());
        std::printf("\n  %s\n", qPrintable(line));
        summary << line;
        std::fflush(stdout);
    }
    std::printf("\n%s\n", qPrintable(summary.join(QLatin1Char('\n'))));
    return 0;
}
