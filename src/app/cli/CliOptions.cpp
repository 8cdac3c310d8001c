// Reads the command line's options into CliOptions.
#include "CliOptions.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

// Turns the argument list into a CliOptions in one pass from left to right, then refuses
// combinations of options that exclude each other, and separately composes the help text. Switches
// and options with checks of their own are handled in a chain of comparisons; the rest, which only
// store a non-empty string, go through a table of names and member pointers. Parsing stops at the
// first problem, whose text goes to *error. The help has its own table, which the parser never
// consults, so a new option needs an entry there as well as its handling in the parser.
struct ValueOption
{
    // Written without the leading dashes, because the parser strips them before it compares.
    const char *name;
    // A pointer to member names the field without an object; the parser applies it to the
    // CliOptions being filled, so one loop serves all the entries.
    QString CliOptions::*field;
};

// An entry here is all the parsing a plain text option needs: the fallback at the end of the chain
// takes its value and refuses an empty one. Option and field names may differ, as "report" and
// reportDir do. Names are compared whole, so the order of the entries does not matter.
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

// Fields are written while the arguments are read, so after a false return *o holds whatever came
// before the problem and should not be used for a run. An option given twice keeps its last value,
// whereas paths add up in the order given.
bool parseCliOptions(const QStringList &args, CliOptions *o, QString *error)
{
    // Set by a bare "--": from then on each argument is a path, so "-- --help" names a file called
    // --help.
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args.at(i);
        // Takes in whatever is not a long option. The bare "--" has to be caught here, since it
        // also starts with two dashes and would otherwise be read as an option with an empty name.
        if (optionsEnded || !arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            // Only the first "--" is the marker; a second one falls through to the paths.
            if (!optionsEnded && arg == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            // The size test lets a lone "-" through as a path. A file whose name starts with a
            // dash has to come after "--" or be written with a folder in front, as ./-clip.avi.
            if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && arg != QLatin1String("-h")) {
                *error = QCoreApplication::translate("kestrovid-cli", "unknown option %1").arg(arg);
                return false;
            }
            // The one short option there is; after "--" it is a path like the others.
            if (!optionsEnded && arg == QLatin1String("-h")) {
                o->help = true;
                continue;
            }
            o->paths << arg;
            continue;
        }
        // --name=value or --name value
        QString name = arg.mid(2);
        // Keeps "--out=" apart from "--out": the first holds an empty value, the second holds none
        // and looks to the next argument.
        std::optional<QString> inlineValue;
        // Only the first equals sign splits, so a value may contain more of them: "--out=a=b"
        // gives the name "out" and the value "a=b".
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        // Captures the loop's i by reference, so taking the next argument also steps over it and
        // the loop does not read it again as a path. That argument is taken whatever it looks
        // like, which is what lets "--from-list -" work. Call it once per option, as a second call
        // would consume another argument.
        auto takeValue = [&](QString *out) {
            if (inlineValue) {
                *out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                *error = QCoreApplication::translate("kestrovid-cli", "--%1 needs a value").arg(name);
                return false;
            }
            *out = args.at(++i);
            return true;
        };
        // Refuses "--quiet=1". With "--quiet 1" there is nothing to refuse: the 1 stays in the
        // list and becomes a path on the next round.
        auto noValue = [&]() {
            if (inlineValue) {
                *error = QCoreApplication::translate("kestrovid-cli", "--%1 takes no value").arg(name);
                return false;
            }
            return true;
        };

        if (name == QLatin1String("help")) {
            if (!noValue())
                return false;
            // Parsing goes on after this, so "--help" followed by an unknown option still ends in
            // an error.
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
            // Needed only when no other custom option is given, since customGiven() is also true
            // as soon as one of the custom fields has text.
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
            // Read into a local first because outFolder is an optional: it must stay unset,
            // meaning the saved choice, until there is a folder name to put in it.
            QString v;
            if (!takeValue(&v))
                return false;
            if (v.isEmpty()) {
                *error = QCoreApplication::translate("kestrovid-cli", "--out needs a folder");
                return false;
            }
            o->outFolder = v;
        } else if (name == QLatin1String("journal")) {
            if (!takeValue(&o->journal))
                return false;
            // An empty journal field means that the option was not given, so an explicit empty
            // value is refused here instead of being silently ignored.
            if (o->journal.isEmpty()) {
                *error = QCoreApplication::translate("kestrovid-cli", "--journal needs a file");
                return false;
            }
        } else if (name == QLatin1String("watch")) {
            if (!takeValue(&o->watch))
                return false;
            // Refused for the same reason as an empty journal: the check after the loop and later
            // readers tell by emptiness whether a folder is watched.
            if (o->watch.isEmpty()) {
                *error = QCoreApplication::translate("kestrovid-cli", "--watch needs a folder");
                return false;
            }
        } else if (name == QLatin1String("jobs")) {
            QString v;
            if (!takeValue(&v))
                return false;
            int choice = Settings::JobsAuto;
            if (!Settings::parseJobs(v, &choice)) {
                *error = QCoreApplication::translate("kestrovid-cli", "--jobs takes auto or a number from 1 to %1").arg(Settings::MaxJobsChoice);
                return false;
            }
            // Assigned only once the text has parsed. An unset jobs means the saved choice, which
            // is not the same as an explicit auto.
            o->jobs = choice;
        } else if (name == QLatin1String("segments")) {
            QString v;
            if (!takeValue(&v))
                return false;
            bool ok = false;
            const SegmentsChoice choice = SegmentsChoice::fromText(v, &ok);
            // Blank text is refused on its own account, whatever fromText makes of it, so
            // "--segments=" never counts as a choice.
            if (!ok || v.trimmed().isEmpty()) {
                *error = QCoreApplication::translate("kestrovid-cli", "--segments takes auto, off or a number from 2 to 64");
                return false;
            }
            o->segments = choice;
        } else {
            // The table is the last resort. The flag tells a match from a loop that ran to its
            // end, and so decides whether the name is reported as unknown.
            bool known = false;
            for (const ValueOption &vo : kValueOptions) {
                if (name == QLatin1String(vo.name)) {
                    known = true;
                    // The expression is the address of the chosen member in *o, so the value lands
                    // directly in its field.
                    if (!takeValue(&(o->*vo.field)))
                        return false;
                    // Emptiness is how presetGiven() and customGiven() recognise an option that is
                    // absent; without this check "--codec=" would pass and have no effect.
                    if ((o->*vo.field).isEmpty()) {
                        *error = QCoreApplication::translate("kestrovid-cli", "--%1 needs a value").arg(name);
                        return false;
                    }
                    break;
                }
            }
            if (!known) {
                *error = QCoreApplication::translate("kestrovid-cli", "unknown option --%1").arg(name);
                return false;
            }
        }
    }
    // Combinations are checked once all arguments are read, so the order in which the options were
    // typed makes no difference.
    if (!o->watch.isEmpty() && o->dryRun) {
        *error = QCoreApplication::translate("kestrovid-cli", "--watch and --dry-run exclude each other");
        return false;
    }
    // Tests whether outFolder is set, not its text; an empty name was already refused above.
    if (o->outFolder && o->sameFolder) {
        *error = QCoreApplication::translate("kestrovid-cli", "--out and --same-folder exclude each other");
        return false;
    }
    if (o->missing && o->reportDir.isEmpty()) {
        *error = QCoreApplication::translate("kestrovid-cli", "--missing needs --report DIR");
        return false;
    }
    // The report takes its sources from the folder alone. A stray path counts too: "--report DIR
    // clip.avi" is refused because clip.avi ends up in the paths.
    if (!o->reportDir.isEmpty() && (!o->paths.isEmpty() || !o->fromList.isEmpty() || !o->shard.isEmpty())) {
        *error = QCoreApplication::translate("kestrovid-cli", "--report reads a journal folder: it takes no files, --from-list or --shard");
        return false;
    }
    // A single custom field is enough to clash: "--codec X --fps 25" is refused although --custom
    // was never typed.
    if (o->presetGiven() && o->customGiven()) {
        *error = QCoreApplication::translate("kestrovid-cli", "preset options (--category, --codec, --container) and custom options exclude each other");
        return false;
    }
    return true;
}

namespace {

// The help is composed here from one translatable text per option and per
// paragraph, wrapped to the terminal's usual width in whatever language: an
// edit of one option changes one text, and a translation never has to match
// anyone's line breaks.
struct HelpEntry
{
    const char *option; // nullptr: a paragraph; "": a blank line
    const char *text;
};

// Printed in this order. QT_TRANSLATE_NOOP only marks a text for extraction and leaves the literal
// as it is; the lookup happens in cliUsage, under the same context "kestrovid-cli help". If the
// two contexts differ, the text comes out untranslated. Literals that follow each other within one
// entry join into one text, so mind the space at the end of each piece. The option column is not
// translated.
const HelpEntry kHelp[] = {
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Usage: kestrovid-cli [options] PATH...")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Converts video files with FFmpeg. Each PATH is a file, or a folder whose files are all added in name order.")},
    {"--recursive", QT_TRANSLATE_NOOP("kestrovid-cli help", "folders: the files of their sub-folders too (hidden ones skipped)")},
    {"", nullptr},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Format (default: the format saved by the Kestrovid window, or its first-start choice):")},
    {"--category TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "preset category, as the window lists it")},
    {"--codec TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "preset label within the category")},
    {"--container TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "preset extension within the label")},
    {"--custom", QT_TRANSLATE_NOOP("kestrovid-cli help", "custom format; the options below imply it")},
    {"--custom-container TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM or yuv")},
    {"--vcodec TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "video codec: a description as listed, or a codec name")},
    {"--acodec TEXT", QT_TRANSLATE_NOOP("kestrovid-cli help", "audio codec: a description as listed, or a codec name")},
    {"--vbitrate KBPS", QT_TRANSLATE_NOOP("kestrovid-cli help", "video bit rate (1 to 4 digits)")},
    {"--abitrate KBPS", QT_TRANSLATE_NOOP("kestrovid-cli help", "audio bit rate (1 to 4 digits)")},
    {"--size SIZE", QT_TRANSLATE_NOOP("kestrovid-cli help", "frame size: an entry as listed, its short form (vga, hd720), or input")},
    {"--aspect RATIO", QT_TRANSLATE_NOOP("kestrovid-cli help", "4:3, 16:9, 1.3333, 1.7777 or input")},
    {"--fps RATE", QT_TRANSLATE_NOOP("kestrovid-cli help", "frame rate, e.g. 25 or 29.97")},
    {"--sample-rate RATE", QT_TRANSLATE_NOOP("kestrovid-cli help", "8, 11.025, 12, 16, 22.05, 24, 32, 44.1 or 48 (KHz)")},
    {"--channels N", QT_TRANSLATE_NOOP("kestrovid-cli help", "audio channels, 1 to 9")},
    {"", nullptr},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Output (default: the folder saved by the window):")},
    {"--out DIR", QT_TRANSLATE_NOOP("kestrovid-cli help", "write into DIR (created when missing)")},
    {"--same-folder", QT_TRANSLATE_NOOP("kestrovid-cli help", "write beside each source")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Existing files are never overwritten: a taken name gets _Converted, then _0, _1, ...")},
    {"", nullptr},
    {"--jobs N|auto", QT_TRANSLATE_NOOP("kestrovid-cli help", "conversions at once, 1 to 8; auto: one per four cores to start, more while cores stay idle "
                              "(never more than the cores) (default: the choice saved by the window, first auto)")},
    {"--segments auto|off|N", QT_TRANSLATE_NOOP("kestrovid-cli help", "a long file's video in segments encoded side by side, at most N of one file at once; "
                                      "auto decides from the cores and the encoder; off: one encoder per file "
                                      "(default: the window's saved choice)")},
    {"", nullptr},
    {"--journal FILE", QT_TRANSLATE_NOOP("kestrovid-cli help", "append each file's report line to FILE as soon as it ends (synced); a run with the same "
                               "FILE skips the sources it says are Complete while their output exists, reporting them "
                               "Skipped (done)")},
    {"", nullptr},
    {"--watch DIR", QT_TRANSLATE_NOOP("kestrovid-cli help", "run until stopped, converting each new file in DIR (with --recursive, its sub-folders too) "
                            "once it has stopped growing, and print its report line when it ends; with --journal a file "
                            "is never converted twice across restarts. The output folder, hidden files and the outputs "
                            "written are never taken")},
    {"", nullptr},
    {"--dry-run", QT_TRANSLATE_NOOP("kestrovid-cli help", "add the files and print what a run would start from, without converting or creating anything: "
                          "STATUS<TAB>SOURCE<TAB>OUTPUT<TAB>DURATION")},
    {"--quiet", QT_TRANSLATE_NOOP("kestrovid-cli help", "no progress and no summary on standard error; only the report lines (and messages) are printed")},
    {"", nullptr},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Many machines (kestrovid-cli on every node over a shared folder):")},
    {"--shard K/N|auto", QT_TRANSLATE_NOOP("kestrovid-cli help", "convert only share K of N (1/3, 2/3, 3/3) of the files: each file's share follows from "
                                 "its path relative to the folder named (or its full path), the same on every node; "
                                 "auto: the share of the Slurm array task (--jobs auto then counts the task's CPUs)")},
    {"--journal DIR/", QT_TRANSLATE_NOOP("kestrovid-cli help", "a journal folder (the name ends in /): append to DIR/shard-K-of-N.journal, list the share "
                               "beside it, and skip what any journal in DIR says is Complete")},
    {"--from-list FILE", QT_TRANSLATE_NOOP("kestrovid-cli help", "also the paths in FILE, one a line, escaped as in the report (whole report lines are "
                                 "read for their SOURCE); - reads standard input")},
    {"--report DIR", QT_TRANSLATE_NOOP("kestrovid-cli help", "print the merged report of the journals in DIR in name order, and the summary on standard "
                             "error; exit 0 only when every file is Complete")},
    {"--missing", QT_TRANSLATE_NOOP("kestrovid-cli help", "with --report: only the paths no shard has finished, one a line (for --from-list)")},
    {"", nullptr},
    {"--list-presets", QT_TRANSLATE_NOOP("kestrovid-cli help", "print category, label and extension of every preset")},
    {"--list-codecs", QT_TRANSLATE_NOOP("kestrovid-cli help", "print type, description and name of every codec")},
    {"--help", QT_TRANSLATE_NOOP("kestrovid-cli help", "this text")},
    {"--version", QT_TRANSLATE_NOOP("kestrovid-cli help", "the version")},
    {"", nullptr},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "On a terminal one live line shows the files converting, their time left and speed, and the "
                      "batch's position; otherwise a line when a file starts and at 25, 50, 75 and 100 %.")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "After a batch a summary on standard error: \"5 Complete, 1 Error, 1 Cancelled in 4:12\".")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "At the end one line per file on standard output: STATUS<TAB>SOURCE<TAB>OUTPUT; a tab, newline, "
                      "carriage return or backslash in a path is written \\t, \\n, \\r, \\\\.")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "A file found in a folder that is not a video (not one the encoder can read, or of an excluded "
                      "type such as .txt or .mp3) is reported Skipped and does not count against the exit status; a "
                      "file named on the command line that is refused does. A file given twice (named twice, or named "
                      "and inside a folder given) is converted once; the copy is reported Skipped, with the reason on "
                      "standard error, and leaves the exit status alone.")},
    {nullptr, QT_TRANSLATE_NOOP("kestrovid-cli help", "Exit status: 0 when every file is Complete (Skipped ones aside, at least one), 1 otherwise, 2 for "
                      "a usage error (or a journal that cannot be opened), 130 when interrupted (SIGINT, SIGTERM or "
                      "SIGHUP).")},
};

constexpr int kHelpWidth = 80;    // a line is at most 79 characters
constexpr int kHelpTextColumn = 27; // where an option's text starts

// Words of text flowed into lines no wider than the help, the first starting
// at column `first`, the others at `indent`.
QString flowed(const QString &text, int first, int indent)
{
    QString out;
    // The column the next character goes to. It starts at `first` because the caller has already
    // written that much of the line.
    int column = first;
    // Not the same as column 0, since a wrapped line begins at the indent. It keeps a space from
    // leading a line, and lets a word too long for a line stand there whole instead of wrapping
    // again.
    bool lineEmpty = true;
    // A lone mark (French " :", "100 %", "« ... »") stays with its word.
    QStringList words;
    // True for one round after an opening guillemet, which belongs to the word that follows it.
    bool glueNext = false;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool opening = word == QStringLiteral("\u00ab");
        // A mark is a word without a single letter or digit, such as "%" or "...".
        const bool mark = std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        // Joined words keep their space but are wrapped as one unit: "100 %" is one entry, and a
        // quotation with spaced guillemets around one word becomes one entry of three parts. A
        // mark that opens the text has no word to join and stands alone.
        if (!words.isEmpty() && (glueNext || (mark && !opening)))
            words.last() += QLatin1Char(' ') + word;
        else
            words << word;
        glueNext = opening;
    }
    for (const QString &word : std::as_const(words)) {
        // The 1 is the space before the word. From column 70, a word of 8 gives 79 and stays,
        // filling the line to 79 characters; a word of 9 gives 80 and wraps.
        if (!lineEmpty && column + 1 + word.size() >= kHelpWidth) {
            // Later lines are padded here; padding the first one up to `first` is the caller's
            // part.
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += int(word.size());
        lineEmpty = false;
    }
    // The text ends its own last line, so the caller adds no newline between entries.
    return out + QLatin1Char('\n');
}

} // namespace

// Builds the text anew on each call, so it comes out in the language of the translators installed
// at that moment.
QString cliUsage()
{
    QString out;
    for (const HelpEntry &entry : kHelp) {
        // Tested before the option, because a blank line's option is "" and not null: the next
        // test would let it pass as an option without a name.
        if (!entry.text) {
            out += QLatin1Char('\n');
            continue;
        }
        const QString text = QCoreApplication::translate("kestrovid-cli help", entry.text);
        if (!entry.option) {
            out += flowed(text, 0, 0);
            continue;
        }
        // The two spaces of indent count towards the text column.
        QString option = QStringLiteral("  ") + QLatin1String(entry.option);
        // "--quiet" takes 9 columns with its indent and gets 18 spaces to reach 27. An option of
        // 25 characters or more would leave no gap, so its text starts on the next line instead.
        if (option.size() < kHelpTextColumn)
            option += QString(kHelpTextColumn - option.size(), QLatin1Char(' '));
        else
            option += QLatin1Char('\n') + QString(kHelpTextColumn, QLatin1Char(' '));
        // Both branches above end at the text column, which is why the first line and the wrapped
        // ones are given the same start.
        out += option + flowed(text, kHelpTextColumn, kHelpTextColumn);
    }
    return out;
}
