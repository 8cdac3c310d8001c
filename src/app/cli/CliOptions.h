#pragma once

#include "SegmentPlan.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, before anything is checked against the catalogs.
struct CliOptions
{
    bool help = false;
    bool version = false;
    bool listPresets = false;
    bool listCodecs = false;
    bool dryRun = false;
    bool recursive = false; // folders: their sub-folders' files too
    bool quiet = false;     // no progress and no summary: only the report lines

    // Preset choice; each empty when not given.
    QString category, codec, container;

    // Custom choice.
    bool custom = false;
    QString customContainer, vcodec, acodec, vbitrate, abitrate, size, aspect, fps, sampleRate, channels;

    // Output folder: unset means the saved choice.
    std::optional<QString> outFolder;
    bool sameFolder = false;

    // Conversions at once (Settings::parseJobs: 0 is auto); unset means the saved choice.
    std::optional<int> jobs;
    // Segments of one file at once (auto, off, N); unset means the saved choice.
    std::optional<SegmentsChoice> segments;

    // Report lines appended here as files end; what it says is Complete is skipped.
    QString journal;
    // A folder to watch until stopped; empty when not given.
    QString watch;

    QStringList paths;

    // Many machines (CliShard.h, CliReport.h); each empty when not given.
    QString shard;    // "K/N" or "auto"
    QString fromList; // a file of paths, one a line, "-" for standard input
    QString reportDir; // --report: the merged report of a journal folder instead of a run
    bool missing = false; // with --report: only the sources no shard has finished

    bool presetGiven() const { return !category.isEmpty() || !codec.isEmpty() || !container.isEmpty(); }
    bool customGiven() const
    {
        return custom || !customContainer.isEmpty() || !vcodec.isEmpty() || !acodec.isEmpty() || !vbitrate.isEmpty()
               || !abitrate.isEmpty() || !size.isEmpty() || !aspect.isEmpty() || !fps.isEmpty()
               || !sampleRate.isEmpty() || !channels.isEmpty();
    }
};

// Reads the arguments (without the program name). Returns false with a
// description of the first problem.
bool parseCliOptions(const QStringList &args, CliOptions *options, QString *error);

QString cliUsage();
