#pragma once

#include <QString>

#include <optional>

// Reading the encoder's progress reports, estimating speed and time left for
// one job and for a batch, and the texts that show them. No widgets, no
// clock of its own: callers pass the wall time, so tests drive it.

// One progress report of the encoder's console, for example
//   frame=  120 fps= 60 q=28.0 size=     256kB time=00:00:04.00 bitrate= 524.3kbits/s speed=2.01x
// A field the report leaves out or gives as "N/A" stays empty.
struct EncoderStats
{
    std::optional<double> position; // time=, seconds of media converted
    std::optional<double> speed;    // speed=, times real time as the encoder measures it
    std::optional<qint64> frame;    // frame=
    std::optional<double> fps;      // fps=
};

// The report in one console line (CR or LF already cut off); none when the
// line has no time= field, which every progress report carries.
std::optional<EncoderStats> parseEncoderStats(const QString &line);

// Speed and time left of one job, from the positions it reaches over wall
// time. The speed is measured from time= against the caller's clock rather
// than taken from speed=, which the encoder averages from its own start and
// which therefore lags behind changes.
//
// Each interval of at least MinIntervalSeconds between two reports gives a
// rate (media seconds per wall second); the smoothed speed is a moving
// average of those rates weighted by their length, with a time constant of
// SmoothingSeconds. A rate more than JumpFactor times above or below the
// average counts as that bound, so one burst or gap moves the estimate only
// a little. Measuring starts when the position first moves (the encoder often
// holds time= at 0 while it fills its look-ahead).
//
// Steady: at least MinSteadySeconds of wall time and MinSteadyIntervals
// intervals measured since the position first moved, and the position moved
// within the last StallSeconds. Until then, and while stalled, there is no
// speed and no time left; time left also needs the length.
class EncodeEstimator
{
public:
    static constexpr double MinIntervalSeconds = 0.25;
    static constexpr double SmoothingSeconds = 5.0;
    static constexpr double JumpFactor = 4.0;
    static constexpr double MinSteadySeconds = 3.0;
    static constexpr int MinSteadyIntervals = 3;
    static constexpr double StallSeconds = 5.0;

    // lengthSeconds: the source's length; 0 or less when unknown.
    explicit EncodeEstimator(double lengthSeconds = 0);

    // A report at wall time `elapsed` (seconds since the job started, never
    // going back). A report without a position is no news.
    void addSample(double elapsed, std::optional<double> position);
    void addStats(double elapsed, const EncoderStats &stats) { addSample(elapsed, stats.position); }

    double length() const { return m_length; }
    // The furthest position reported, 0 before any.
    double position() const { return m_position; }
    // Percent of the length converted, 0 to 100; none when the length is unknown.
    std::optional<int> percent() const;

    // The job goes on after a pause at wall time `now` (a clock that left the
    // pause out): the open interval and the stall watch start again there,
    // so the time the encoder takes to report again is no stall.
    void resume(double now);

    // Whether the position has not moved for StallSeconds at wall time `now`.
    bool stalled(double now) const;
    bool steady(double now) const;
    // The smoothed speed, once steady.
    std::optional<double> speed(double now) const;
    // Seconds left, once steady and when the length is known.
    std::optional<double> secondsLeft(double now) const;

private:
    double m_length;
    double m_position = 0;
    bool m_reported = false;    // a position has been reported
    bool m_moving = false;      // the position has moved at least once
    double m_measureStart = 0;  // wall time and position where measuring started
    double m_measurePosition = 0;
    double m_intervalStart = 0; // wall time and position where the open interval began
    double m_intervalPosition = 0;
    double m_lastAdvance = 0;   // wall time the position last moved (or was first reported)
    double m_average = 0;       // smoothed rate, valid once m_intervals > 0
    int m_intervals = 0;
};

// Wall time with the pauses left out: the clock of a job, or of a batch,
// that can be paused. Callers pass the wall time, as to the estimator.
class ActiveTime
{
public:
    void start(double now);
    void pause(double now);
    void resume(double now);
    bool paused() const { return m_paused; }
    bool started() const { return m_started; }
    // Seconds since start without the pauses; frozen while paused.
    double seconds(double now) const;

private:
    bool m_started = false;
    bool m_paused = false;
    double m_start = 0;
    double m_pausedAt = 0;
    double m_pausedTotal = 0;
};

// The whole batch at one moment. Media seconds are source lengths: the
// converted part counts finished rows' lengths and running rows' positions.
struct BatchProgress
{
    double convertedSeconds = 0; // media seconds converted so far in this batch
    double remainingSeconds = 0; // media seconds of the rows still to go, running ones' rest included
    bool remainingKnown = true;  // false when a row still to go has no known length
    double elapsedSeconds = 0;   // wall time since the batch started
};

// Time left for the batch at the speed measured so far in it (converted
// media seconds per wall second, all parallel jobs together). None before
// MinSteadySeconds of batch time, before anything was converted, or when a
// row still to go has an unknown length.
std::optional<double> batchSecondsLeft(const BatchProgress &progress);

// Whole seconds as "m:ss", or "h:mm:ss" from an hour on; negative gives "0:00".
QString formatDuration(qint64 seconds);
// A speed factor as the encoder writes it: "2.3x"; whole above 10 ("27x"),
// two decimals below 0.1 ("0.05x").
QString formatSpeed(double speed);

// The progress cell of a converting row: "45% - 1:12 left", or "45%" while
// the time left is not known. The percentage is clamped to 0-100 as the bar
// is; the time left is rounded up to a whole second.
QString progressCellText(int percent, std::optional<double> secondsLeft = std::nullopt);
// The progress cell of a paused row: "Paused - 45%".
QString pausedCellText(int percent);
// Its tooltip: "Speed: 2.3x, elapsed 0:42", or "Elapsed 0:42" without a speed.
QString progressToolTip(std::optional<double> speed, double elapsedSeconds);

// The batch line: "Converting 2 of 5 - about 3 min left", or "Converting 2 of 5"
// without an estimate. Time left reads "almost done" up to 5 s, "about N s
// left" below a minute (N rounded up to 5 s), "about N min left" below an
// hour (rounded), and "about H h M min left" (or "about H h left") beyond.
QString batchLineText(int current, int total, std::optional<double> secondsLeft = std::nullopt);
// The batch line of a batch that stands still: "Paused 2 of 5".
QString pausedBatchLineText(int current, int total);
// The time-left part of the batch line alone: "about 3 min left".
QString aboutTimeLeft(double seconds);

struct BatchCounts
{
    int converted = 0;
    int failed = 0;
    int cancelled = 0;
};
// The summary after a batch, elapsed rounded to a whole second. The converted
// count is always there; failed and cancelled only when not zero.
//   window: "5 converted, 1 failed, 1 cancelled in 4:12"
//   kestrovid-cli: "5 Complete, 1 Error, 1 Cancelled in 4:12"
QString batchSummaryText(const BatchCounts &counts, double elapsedSeconds);
QString cliSummaryText(const BatchCounts &counts, double elapsedSeconds);
