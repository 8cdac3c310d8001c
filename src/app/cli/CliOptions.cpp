// Reads the command line's options into CliOptions.
#include "CliOptions.h"

#include "Settings.h"

#include <QHash>

namespace {

struct ValueOption
{
    const char *name;
    QString CliOptions::*field;
};

const ValueOption kValueOptions[] = {
    {"category", &CliOptions::category},
    {"codec", &CliOptions::codec},
    {"container", &CliOptions::container},
    {"custom-container", &CliOptions::customContainer},
    {"vcodec", &CliOptions::vcodec},
    {"acodec", &CliOptions::acodec},
    {"vbitrate", &CliOptions::vbitrate},
    {"abitrate", &CliOptions::abitrate},
    {"size", &CliOptions::size},
    {"aspect", &CliOptions::aspect},
    {"fps", &CliOptions::fps},
    {"sample-rate", &CliOptions::sampleRate},
    {"channels", &CliOptions::channels},
    {"shard", &CliOptions::shard},
    {"from-list", &CliOptions::fromList},
    {"report", &CliOptions::reportDir},
};

} // namespace

bool parseCliOptions(const QStringList &args, CliOptions *o, QString *error)
{
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            if (!optionsEnded && arg == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && arg != QLatin1String("-h")) {
                *error = QStringLiteral("unknown option %1").arg(arg);
                return false;
            }
            if (!optionsEnded && arg == QLatin1String("-h")) {
                o->help = true;
                continue;
            }
            o->paths << arg;
            continue;
        }
        // --name=value or --name value
        QString name = arg.mid(2);
        std::optional<QString> inlineValue;
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        auto takeValue = [&](QString *out) {
            if (inlineValue) {
                *out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("--%1 needs a value").arg(name);
                return false;
            }
            *out = args.at(++i);
            return true;
        };
        auto noValue = [&]() {
            if (inlineValue) {
                *error = QStringLiteral("--%1 takes no value").arg(name);
                return false;
            }
            return true;
        };

        if (name == QLatin1String("help")) {
            if (!noValue())
                return false;
            o->help = true;
        } else if (name == QLatin1String("version")) {
            if (!noValue())
                return false;
            o->version = true;
        } else if (name == QLatin1String("list-presets")) {
            if (!noValue())
                return false;
            o->listPresets = true;
        } else if (name == QLatin1String("list-codecs")) {
            if (!noValue())
                return false;
            o->listCodecs = true;
        } else if (name == QLatin1String("custom")) {
            if (!noValue())
                return false;
            o->custom = true;
        } else if (name == QLatin1String("dry-run")) {
            if (!noValue())
                return false;
            o->dryRun = true;
        } else if (name == QLatin1String("recursive")) {
            if (!noValue())
                return false;
            o->recursive = true;
        } else if (name == QLatin1String("quiet")) {
            if (!noValue())
                return false;
            o->quiet = true;
        } else if (name == QLatin1String("missing")) {
            if (!noValue())
                return false;
            o->missing = true;
        } else if (name == QLatin1String("same-folder")) {
            if (!noValue())
                return false;
            o->sameFolder = true;
        } else if (name == QLatin1String("out")) {
            QString v;
            if (!takeValue(&v))
                return false;
            if (v.isEmpty()) {
                *error = QStringLiteral("--out needs a folder");
                return false;
            }
            o->outFolder = v;
        } else if (name == QLatin1String("journal")) {
            if (!takeValue(&o->journal))
                return false;
            if (o->journal.isEmpty()) {
                *error = QStringLiteral("--journal needs a file");
                return false;
            }
        } else if (name == QLatin1String("watch")) {
            if (!takeValue(&o->watch))
                return false;
            if (o->watch.isEmpty()) {
                *error = QStringLiteral("--watch needs a folder");
                return false;
            }
        } else if (name == QLatin1String("jobs")) {
            QString v;
            if (!takeValue(&v))
                return false;
            int choice = Settings::JobsAuto;
            if (!Settings::parseJobs(v, &choice)) {
                *error = QStringLiteral("--jobs takes auto or a number from 1 to %1").arg(Settings::MaxJobsChoice);
                return false;
            }
            o->jobs = choice;
        } else if (name == QLatin1String("segments")) {
            QString v;
            if (!takeValue(&v))
                return false;
            bool ok = false;
            const SegmentsChoice choice = SegmentsChoice::fromText(v, &ok);
            if (!ok || v.trimmed().isEmpty()) {
                *error = QStringLiteral("--segments takes auto, off or a number from 2 to 64");
                return false;
            }
            o->segments = choice;
        } else {
            bool known = false;
            for (const ValueOption &vo : kValueOptions) {
                if (name == QLatin1String(vo.name)) {
                    known = true;
                    if (!takeValue(&(o->*vo.field)))
                        return false;
                    if ((o->*vo.field).isEmpty()) {
                        *error = QStringLiteral("--%1 needs a value").arg(name);
                        return false;
                    }
                    break;
                }
            }
            if (!known) {
                *error = QStringLiteral("unknown option --%1").arg(name);
                return false;
            }
        }
    }
    if (!o->watch.isEmpty() && o->dryRun) {
        *error = QStringLiteral("--watch and --dry-run exclude each other");
        return false;
    }
    if (o->outFolder && o->sameFolder) {
        *error = QStringLiteral("--out and --same-folder exclude each other");
        return false;
    }
    if (o->missing && o->reportDir.isEmpty()) {
        *error = QStringLiteral("--missing needs --report DIR");
        return false;
    }
    if (!o->reportDir.isEmpty() && (!o->paths.isEmpty() || !o->fromList.isEmpty() || !o->shard.isEmpty())) {
        *error = QStringLiteral("--report reads a journal folder: it takes no files, --from-list or --shard");
        return false;
    }
    if (o->presetGiven() && o->customGiven()) {
        *error = QStringLiteral("preset options (--category, --codec, --container) and custom options exclude each other");
        return false;
    }
    return true;
}

QString cliUsage()
{
    return QStringLiteral(
        "Usage: kestrovid-cli [options] PATH...\n"
        "Converts video files with FFmpeg. Each PATH is a file, or a folder whose files are all added\n"
        "in name order.\n"
        "  --recursive              folders: the files of their sub-folders too (hidden ones skipped)\n"
        "\n"
        "Format (default: the format saved by the Kestrovid window, or its first-start choice):\n"
        "  --category TEXT          preset category, as the window lists it\n"
        "  --codec TEXT             preset label within the category\n"
        "  --container TEXT         preset extension within the label\n"
        "  --custom                 custom format; the options below imply it\n"
        "  --custom-container TEXT  WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM or yuv\n"
        "  --vcodec TEXT            video codec: a description as listed, or a codec name\n"
        "  --acodec TEXT            audio codec: a description as listed, or a codec name\n"
        "  --vbitrate KBPS          video bit rate (1 to 4 digits)\n"
        "  --abitrate KBPS          audio bit rate (1 to 4 digits)\n"
        "  --size SIZE              frame size: an entry as listed, its short form (vga, hd720), or input\n"
        "  --aspect RATIO           4:3, 16:9, 1.3333, 1.7777 or input\n"
        "  --fps RATE               frame rate, e.g. 25 or 29.97\n"
        "  --sample-rate RATE       8, 11.025, 12, 16, 22.05, 24, 32, 44.1 or 48 (KHz)\n"
        "  --channels N             audio channels, 1 to 9\n"
        "\n"
        "Output (default: the folder saved by the window):\n"
        "  --out DIR                write into DIR (created when missing)\n"
        "  --same-folder            write beside each source\n"
        "Existing files are never overwritten: a taken name gets _Converted, then _0, _1, ...\n"
        "\n"
        "  --jobs N|auto            conversions at once, 1 to 8; auto: one per four cores to start,\n"
        "                           more while cores stay idle (never more than the cores)\n"
        "                           (default: the choice saved by the window, first auto)\n"
        "  --segments auto|off|N    a long file's video in segments encoded side by side, at most N\n"
        "                           of one file at once; auto decides from the cores and the encoder;\n"
        "                           off: one encoder per file (default: the window's saved choice)\n"
        "\n"
        "  --journal FILE           append each file's report line to FILE as soon as it ends (synced);\n"
        "                           a run with the same FILE skips the sources it says are Complete\n"
        "                           while their output exists, reporting them Skipped (done)\n"
        "\n"
        "  --watch DIR              run until stopped, converting each new file in DIR (with\n"
        "                           --recursive, its sub-folders too) once it has stopped growing,\n"
        "                           and print its report line when it ends; with --journal a file\n"
        "                           is never converted twice across restarts. The output folder,\n"
        "                           hidden files and the outputs written are never taken\n"
        "\n"
        "  --dry-run                add the files and print what a run would start from, without\n"
        "                           converting or creating anything: STATUS<TAB>SOURCE<TAB>OUTPUT<TAB>DURATION\n"
        "  --quiet                  no progress and no summary on standard error; only the\n"
        "                           report lines (and messages) are printed\n"
        "\n"
        "Many machines (kestrovid-cli on every node over a shared folder):\n"
        "  --shard K/N|auto         convert only share K of N (1/3, 2/3, 3/3) of the files: each\n"
        "                           file's share follows from its path relative to the folder named\n"
        "                           (or its full path), the same on every node; auto: the share of\n"
        "                           the Slurm array task (--jobs auto then counts the task's CPUs)\n"
        "  --journal DIR/           a journal folder (the name ends in /): append to\n"
        "                           DIR/shard-K-of-N.journal, list the share beside it, and skip\n"
        "                           what any journal in DIR says is Complete\n"
        "  --from-list FILE         also the paths in FILE, one a line, escaped as in the report\n"
        "                           (whole report lines are read for their SOURCE); - reads\n"
        "                           standard input\n"
        "  --report DIR             print the merged report of the journals in DIR in name order,\n"
        "                           and the summary on standard error; exit 0 only when every file\n"
        "                           is Complete\n"
        "  --missing                with --report: only the paths no shard has finished, one a\n"
        "                           line (for --from-list)\n"
        "\n"
        "  --list-presets           print category, label and extension of every preset\n"
        "  --list-codecs            print type, description and name of every codec\n"
        "  --help                   this text\n"
        "  --version                the version\n"
        "\n"
        "On a terminal one live line shows the files converting, their time left and speed, and\n"
        "the batch's position; otherwise a line when a file starts and at 25, 50, 75 and 100 %.\n"
        "After a batch a summary on standard error: \"5 Complete, 1 Error, 1 Cancelled in 4:12\".\n"
        "At the end one line per file on standard output: STATUS<TAB>SOURCE<TAB>OUTPUT;\n"
        "a tab, newline, carriage return or backslash in a path is written \\t, \\n, \\r, \\\\.\n"
        "A file found in a folder that is not a video (not one the encoder can read, or of an\n"
        "excluded type such as .txt or .mp3) is reported Skipped and does not count against\n"
        "the exit status; a file named on the command line that is refused does. A file given\n"
        "twice (named twice, or named and inside a folder given) is converted once; the copy is\n"
        "reported Skipped, with the reason on standard error, and leaves the exit status alone.\n"
        "Exit status: 0 when every file is Complete (Skipped ones aside, at least one), 1 otherwise,\n"
        "2 for a usage error (or a journal that cannot be opened), 130 when interrupted (SIGINT, SIGTERM or SIGHUP).\n");
}
