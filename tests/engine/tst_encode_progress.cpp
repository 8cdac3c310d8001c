// The encoder's progress reports, the speed and time-left estimates built on
// them, and the texts that show them.
#include "EncodeProgress.h"
#include "Encoder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Follows a status line of the encoder from text to screen: parseEncoderStats turns it into
// optional numbers, EncodeEstimator builds speed, percent and time left from them, and the
// formatting functions put those into words. Most estimator cases skip the parser and feed
// addSample with a made-up time and position, and since queries such as speed(t) take the time as
// an argument, no case has to wait. One case runs the real encoder to tie parser and estimator
// together. Table columns hold plain doubles, so an absent optional travels as -1 and is converted
// on the way in or out.
constexpr double none = -1; // a table's stand-in for "no value"

// An optional that holds exactly -1 would look the same as an empty one, so no row may expect -1
// as a real value. Negative positions do occur, which is why the row for them uses -0.04.
double orNone(std::optional<double> v)
{
    return v ? *v : none;
}

// The exact comparison works because -1 comes straight from the table and was never computed.
// Infinity differs from -1 and passes through as a value, which the "endless" batch line relies
// on.
std::optional<double> fromTable(double v)
{
    return v == none ? std::nullopt : std::optional<double>(v);
}

// Reports every half second of wall time from `from` up to `to`, each with
// the position `positionAt` gives; `check` runs after each report.
void drive(EncodeEstimator &e, double from, double to, const std::function<double(double)> &positionAt,
           const std::function<void(double)> &check = {})
{
    // Half-second steps are exact in binary, and the small slack keeps the report at `to` even
    // when a caller's bounds are not. A later call has to start after the previous `to`, or the
    // same moment is reported twice.
    for (double t = from; t <= to + 1e-9; t += 0.5) {
        // The sample goes in before the check, so `check` sees an estimate that already includes
        // the report at t.
        e.addSample(t, positionAt(t));
        if (check)
            check(t);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name plus _data, running it once per row. Renaming one of a pair without the other cuts
// the table off from its test.
class TestEncodeProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseStats_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("report");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<double>("fps");
        // Lines of FFmpeg 5.1 converting generated clips.
        QTest::newRow("x264 first report")
            << "frame=    1 fps=0.0 q=0.0 size=N/A time=00:00:00.00 bitrate=N/A speed=N/A    "
            << true << 0.0 << none << qint64(1) << 0.0;
        // Blanks between the equals sign and the number have to be skipped. A speed of 0x is a
        // real value, unlike the N/A of the first report, which leaves the speed empty.
        QTest::newRow("x264 look-ahead")
            << "frame=   26 fps= 25 q=0.0 size=       0kB time=00:00:00.00 bitrate=N/A speed=   0x    "
            << true << 0.0 << 0.0 << qint64(26) << 25.0;
        QTest::newRow("slow start")
            << "frame=   64 fps= 25 q=28.0 size=       0kB time=00:00:00.11 bitrate=   3.3kbits/s speed=0.0456x    "
            << true << 0.11 << 0.0456 << qint64(64) << 25.0;
        QTest::newRow("last report")
            << "frame=  125 fps=0.0 q=-1.0 Lsize=N/A time=00:00:04.92 bitrate=N/A speed=26.9x    "
            << true << 4.92 << 26.9 << qint64(125) << 0.0;
        // Audio-only reports have no frame= or fps= field, so both stay empty while the line still
        // counts as a report. The exponent form must be read whole: 1.01e+03x is 1010, not 1.01.
        QTest::newRow("audio only, exponent speed")
            << "size=N/A time=00:00:03.00 bitrate=N/A speed=1.01e+03x    " << true << 3.0 << 1010.0 << qint64(-1) << none;
        QTest::newRow("typical")
            << "frame=  120 fps= 60 q=28.0 size=     256kB time=00:00:04.00 bitrate= 524.3kbits/s speed=2.01x"
            << true << 4.0 << 2.01 << qint64(120) << 60.0;
        QTest::newRow("whole speed padded")
            << "frame=  300 fps= 50 q=28.0 size=    1024kB time=00:00:10.00 bitrate= 838.9kbits/s speed=   2x"
            << true << 10.0 << 2.0 << qint64(300) << 50.0;
        // 00:01:04.00 is 64 seconds. The clock in elapsed= must not be taken for the position.
        QTest::newRow("newer encoder's elapsed field")
            << "frame=  120 fps= 60 q=28.0 size=     256kB time=00:01:04.00 bitrate= 524.3kbits/s speed=2.01x elapsed=0:00:31.84"
            << true << 64.0 << 2.01 << qint64(120) << 60.0;
        QTest::newRow("seconds only")
            << "size=     512kB time=12.34 bitrate= 339.9kbits/s speed=1.5x" << true << 12.34 << 1.5 << qint64(-1) << none;
        // A time of N/A empties the position but does not disqualify the line. Frame 0 is a value
        // here, while -1 in that column means the field is missing.
        QTest::newRow("time N/A")
            << "frame=    0 fps=0.0 q=0.0 size=       0kB time=N/A bitrate=N/A speed=N/A"
            << true << none << none << qint64(0) << 0.0;
        QTest::newRow("negative time")
            << "frame=    2 fps=0.0 q=0.0 size=       0kB time=-00:00:00.04 bitrate=N/A speed=N/A"
            << true << -0.04 << none << qint64(2) << 0.0;
        // Without its closing x the number is not accepted as a speed, yet the rest of the line is
        // still used.
        QTest::newRow("speed without x") << "size=N/A time=00:00:01.00 speed=2.5" << true << 1.0 << none << qint64(-1) << none;
        QTest::newRow("header line") << "  Duration: 00:00:05.00, start: 0.000000, bitrate: N/A"
                                     << false << none << none << qint64(-1) << none;
        // The field name has to stand on its own: starttime= ends in the same characters but must
        // not make a log line a report.
        QTest::newRow("time= inside a word") << "[Parsed_trim_0 @ 0x5581] starttime=00:00:02.00"
                                             << false << none << none << qint64(-1) << none;
        QTest::newRow("empty") << "" << false << none << none << qint64(-1) << none;
    }

    void parseStats()
    {
        QFETCH(QString, line);
        QFETCH(bool, report);
        QFETCH(double, position);
        QFETCH(double, speed);
        QFETCH(qint64, frame);
        QFETCH(double, fps);
        const std::optional<EncoderStats> stats = parseEncoderStats(line);
        QCOMPARE(stats.has_value(), report);
        // Rows that are no report end here, so their remaining columns are placeholders that are
        // never compared.
        if (!stats)
            return;
        // QCOMPARE on doubles allows a tiny relative difference, which absorbs the rounding of
        // parsed decimals. Around 0.0 that leaves practically no room, so the zero rows need a
        // true zero.
        QCOMPARE(orNone(stats->position), position);
        QCOMPARE(orNone(stats->speed), speed);
        QCOMPARE(stats->frame.value_or(-1), frame);
        QCOMPARE(orNone(stats->fps), fps);
    }

    // Every progress report of a real run is read, in order, up to the end.
    void realEncoderReports()
    {
        QProcess ffmpeg;
        // FFmpeg writes its log and progress to standard error. Merging the channels lets the
        // single readAll below pick them up.
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        // -nostdin keeps the encoder from reading the console, and the null muxer means that no
        // output file is left behind. The generated source lasts 5 seconds, the length given to
        // the estimator below.
        ffmpeg.start(encoderProgram(), {"-hide_banner", "-nostdin", "-f", "lavfi", "-i", "testsrc=d=5", "-c:v",
                                        "libx264", "-f", "null", "-"});
        // Also false when the program could not be started, so a missing encoder fails here and
        // not at the exit code.
        QVERIFY(ffmpeg.waitForFinished(120000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        // FFmpeg ends its running reports with a bare carriage return so that they overwrite each
        // other on a console. Splitting at line feeds alone would glue several reports into one
        // line.
        const QStringList lines = QString::fromUtf8(ffmpeg.readAll()).split(QRegularExpression("[\r\n]"));
        double last = -1;
        int reports = 0;
        bool speedSeen = false;
        EncodeEstimator estimator(5);
        for (const QString &line : lines) {
            if (!line.contains("time="))
                continue;
            const std::optional<EncoderStats> stats = parseEncoderStats(line);
            QVERIFY2(stats && stats->position, qPrintable(line));
            QVERIFY2(*stats->position >= last, qPrintable(line));
            last = *stats->position;
            speedSeen = speedSeen || stats->speed.has_value();
            // The report's number serves as its time, as if one came each second. That is enough
            // because only position and percent are checked afterwards; a speed computed from
            // these times would mean nothing.
            estimator.addStats(++reports, *stats);
        }
        QVERIFY(reports >= 1);
        QVERIFY(speedSeen);
        // The last time is a little short of 5 s or just about there, as with the 4.92 of the
        // "last report" row. Anything above 4.5 of 5 s also satisfies the 90 % asked for below.
        QVERIFY2(last > 4.5 && last <= 5.1, qPrintable(QString::number(last)));
        QCOMPARE(estimator.position(), last);
        QVERIFY(estimator.percent() >= 90);
    }

    // A constant 2x: nothing in the first seconds, then the right figures.
    void steadyAfterWarmUp()
    {
        EncodeEstimator e(60);
        QCOMPARE(e.speed(0), std::nullopt);
        // A failing check inside the lambda normally leaves only the lambda, so drive goes on with
        // the next report while the test is already marked as failed.
        drive(e, 0.5, 20, [](double t) { return 2 * t; }, [&](double t) {
            // Warm-up counts from the first report at 0.5, not from zero, and its end is
            // inclusive: at exactly 0.5 + MinSteadySeconds the figures must be there.
            if (t < 0.5 + EncodeEstimator::MinSteadySeconds) {
                QCOMPARE(e.speed(t), std::nullopt);
                QCOMPARE(e.secondsLeft(t), std::nullopt);
            } else {
                // Checked first because the next lines dereference optionals that are empty until
                // the estimate is steady.
                QVERIFY(e.steady(t));
                QVERIFY(qAbs(*e.speed(t) - 2) < 1e-6);
                // At t = 10 the position is 20, so 40 s of media remain and take 20 s at 2x.
                QVERIFY(qAbs(*e.secondsLeft(t) - (60 - 2 * t) / 2) < 1e-6);
            }
        });
        // The last position is 40 of 60, or 66.67 %, so the percentage is rounded to the nearest
        // and not cut off.
        QCOMPARE(e.percent(), 67);
    }

    // A length of 0 stands for "not known". Speed needs no length and still comes out, while
    // percent and time left stay empty instead of dividing by zero.
    void unknownLength()
    {
        EncodeEstimator e(0);
        drive(e, 0.5, 10, [](double t) { return 1.5 * t; });
        QVERIFY(qAbs(*e.speed(10) - 1.5) < 1e-6);
        QCOMPARE(e.secondsLeft(10), std::nullopt);
        QCOMPARE(e.percent(), std::nullopt);
    }

    // The encoder holds time= at 0 while it fills its look-ahead (the real
    // x264 start): measuring starts when the position moves.
    void heldAtStart()
    {
        EncodeEstimator e(100);
        // Four reports at position 0. If this wait counted, the speed at t = 12 would be about 20
        // / 12 = 1.67 and not the 2 checked at the end.
        drive(e, 0.5, 2, [](double) { return 0.0; });
        drive(e, 2.5, 4.5, [](double t) { return 2 * (t - 2); }, [&](double t) {
            QCOMPARE(e.speed(t), std::nullopt); // less than 3 s since it moved
        });
        drive(e, 5, 12, [](double t) { return 2 * (t - 2); });
        QVERIFY(qAbs(*e.speed(12) - 2) < 1e-6);
    }

    // Reports that come in one piece share a wall time.
    void reportsTogether()
    {
        EncodeEstimator e(100);
        // At t = 1 the positions are 1.8, 1.9 and 2.0, with no time between them. A rate taken
        // from neighbouring samples would divide by zero, hence the check for a finite time left.
        // The third sample of each group lies exactly on the 2x line.
        for (int i = 0; i < 12; ++i) {
            const double t = 1 + i;
            e.addSample(t, 2 * t - 0.2);
            e.addSample(t, 2 * t - 0.1);
            e.addSample(t, 2 * t);
        }
        QVERIFY(qAbs(*e.speed(12) - 2) < 1e-6);
        QVERIFY(std::isfinite(*e.secondsLeft(12)));
    }

    void stalled_data()
    {
        QTest::addColumn<bool>("reportsGoOn"); // speed=0x lines, or silence
        QTest::newRow("reports without progress") << true;
        QTest::newRow("silence") << false;
    }

    // Steady at 2x, then no progress for 8 s, then 2x again.
    void stalled()
    {
        QFETCH(bool, reportsGoOn);
        EncodeEstimator e(200);
        drive(e, 0.5, 10, [](double t) { return 2 * t; });
        QVERIFY(e.steady(10));
        // Position 20 of 200 at 2x leaves 90 s, the floor for the estimates during the pause in
        // progress.
        const double before = *e.secondsLeft(10);
        for (double t = 10.5; t <= 18; t += 0.5) {
            if (reportsGoOn)
                e.addSample(t, 20);
            // The limit is inclusive: exactly StallSeconds after the last progress is not yet a
            // stall. The loop runs 8 s past that progress, so StallSeconds must stay below 8 for
            // the other branch to be reached.
            if (t <= 10 + EncodeEstimator::StallSeconds) {
                QVERIFY(!e.stalled(t));
                if (reportsGoOn)
                    QVERIFY(*e.secondsLeft(t) >= before); // slower now: no less time left
            } else {
                QVERIFY(e.stalled(t));
                QCOMPARE(e.speed(t), std::nullopt);
                QCOMPARE(e.secondsLeft(t), std::nullopt);
            }
        }
        // The first report that moves ends the stall at once, and a speed is available without a
        // new warm-up. It may be held down by the gap but must not overshoot the true 2x; 1e-9
        // only allows for rounding.
        drive(e, 18.5, 30, [](double t) { return 20 + 2 * (t - 18); }, [&](double t) {
            QVERIFY(!e.stalled(t));
            QVERIFY(*e.speed(t) > 0 && *e.speed(t) <= 2 + 1e-9);
        });
        // By now the position is 44, and 44 / 30 is only 1.47. Passing 1.5 therefore takes an
        // estimate that lets old samples fade.
        QVERIFY(*e.speed(30) > 1.5);
    }

    // Half-second rates that jump between 1x and 3x, and one burst of 30 s
    // of media in half a second: the shown speed stays near the mean of 2x.
    void jumpingSpeed()
    {
        EncodeEstimator e(600);
        double position = 0;
        for (int i = 1; i <= 120; ++i) {
            const double t = 0.5 * i;
            // Odd steps add 0.5 s of media (1x) and even ones 1.5 s (3x). Step 60, at t = 30, adds
            // 30 s instead, a momentary 60x.
            position += (i == 60) ? 30 : (i % 2 ? 0.5 : 1.5);
            e.addSample(t, position);
            if (!e.steady(t))
                continue;
            const double speed = *e.speed(t);
            // Before the burst the speed must stay within 0.4 of the mean. From step 60 on only
            // the upper bound is loosened, to 3.0.
            QVERIFY2(speed > 1.6 && speed < (i >= 60 ? 3.0 : 2.4), qPrintable(QStringLiteral("%1 at %2").arg(speed).arg(t)));
        }
        QVERIFY(qAbs(*e.speed(60) - 2) < 0.5);
    }

    void pastTheEnd()
    {
        EncodeEstimator e(10);
        // Ends at position 12 of a length of 10. Unclamped figures would be 120 % and a negative
        // time left; position itself is not clamped and stays 12.
        drive(e, 0.5, 8, [](double t) { return 1.5 * t; });
        QCOMPARE(e.secondsLeft(8), 0.0);
        QCOMPARE(e.percent(), 100);
        e.addSample(8.5, 3); // an earlier position never moves it back
        QCOMPARE(e.position(), 12.0);
    }

    // A job paused for a minute: its clock leaves the pause out, so the
    // speed and time left after the resume are those before it, and the
    // encoder's silence right after the resume is no stall.
    void pausedJob()
    {
        ActiveTime clock;
        clock.start(100);
        EncodeEstimator e(60);
        drive(e, 0.5, 10, [](double t) { return t; });
        QCOMPARE(clock.seconds(110), 10.0);
        clock.pause(110);
        QVERIFY(clock.paused());
        QCOMPARE(clock.seconds(170), 10.0); // frozen while paused
        clock.pause(150);                   // a second pause changes nothing
        // The second resume is ignored just like the second pause. Had 175 replaced 170, the clock
        // could not show 10 + 2 = 12 at 172.
        clock.resume(170);
        clock.resume(175);
        QCOMPARE(clock.seconds(172), 12.0);
        // The estimator works in active seconds, so it is told 10 and not the wall time 170.
        e.resume(clock.seconds(170));
        QVERIFY(!e.stalled(clock.seconds(170 + EncodeEstimator::StallSeconds - 1)));
        for (double wall = 171; wall <= 180; wall += 0.5)
            e.addSample(clock.seconds(wall), clock.seconds(wall));
        const double now = clock.seconds(180);
        QCOMPARE(now, 20.0);
        QVERIFY2(qAbs(*e.speed(now) - 1) < 1e-6, qPrintable(QString::number(*e.speed(now))));
        // 40 s of media remain at 1x. Measured by the wall, 20 s in 80 would give 0.25x and a wait
        // four times as long.
        QVERIFY(qAbs(*e.secondsLeft(now) - 40) < 1e-6);
        QCOMPARE(pausedCellText(45), QStringLiteral("Paused - 45%"));
        QCOMPARE(pausedBatchLineText(2, 5), QStringLiteral("Paused 2 of 5"));
    }

    // Rate is converted media over elapsed time, and time left is the remaining media over that
    // rate: 60 / 30 = 2x, then 120 / 2 = 60 s. Two parallel jobs simply add up to a higher rate,
    // 120 / 30 = 4x. Too little elapsed time, nothing converted or an unknown length gives no
    // estimate, whereas nothing remaining gives a real 0.
    void batchLeft_data()
    {
        QTest::addColumn<double>("converted");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("left");
        QTest::newRow("2x so far") << 60.0 << 120.0 << true << 30.0 << 60.0;
        QTest::newRow("two jobs at once") << 120.0 << 120.0 << true << 30.0 << 30.0;
        QTest::newRow("nothing to go") << 60.0 << 0.0 << true << 30.0 << 0.0;
        QTest::newRow("first seconds") << 4.0 << 120.0 << true << 2.0 << none;
        QTest::newRow("nothing converted yet") << 0.0 << 120.0 << true << 30.0 << none;
        QTest::newRow("a row of unknown length to go") << 60.0 << 120.0 << false << 30.0 << none;
    }

    void batchLeft()
    {
        QFETCH(double, converted);
        QFETCH(double, remaining);
        QFETCH(bool, known);
        QFETCH(double, elapsed);
        QFETCH(double, left);
        // The braces fill the argument by position, so these four values must keep the order of
        // its members.
        QCOMPARE(orNone(batchSecondsLeft({converted, remaining, known, elapsed})), left);
    }

    // The leading field is not padded and the later ones take two digits: 3725 is 1 h, 2 min and 5
    // s, shown as 1:02:05. Hours appear from 3600 on, and negative input shows as zero.
    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("seconds") << qint64(5) << "0:05";
        QTest::newRow("minutes") << qint64(72) << "1:12";
        QTest::newRow("minutes and seconds") << qint64(252) << "4:12";
        QTest::newRow("last before an hour") << qint64(3599) << "59:59";
        QTest::newRow("an hour") << qint64(3600) << "1:00:00";
        QTest::newRow("hours") << qint64(3725) << "1:02:05";
        QTest::newRow("many hours") << qint64(36000 + 59) << "10:00:59";
        QTest::newRow("negative") << qint64(-3) << "0:00";
    }

    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatDuration(seconds), text);
    }

    void speeds_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("typical") << 2.3 << "2.3x";
        QTest::newRow("one decimal") << 2.34 << "2.3x";
        QTest::newRow("just under ten") << 9.94 << "9.9x";
        // The choice between one decimal and none follows the rounded value. Deciding on the raw
        // 9.96 would print 10.0x.
        QTest::newRow("rounds to ten") << 9.96 << "10x";
        QTest::newRow("fast") << 26.9 << "27x";
        // One decimal would show this speed as 0.0x, so very small values get two.
        QTest::newRow("very slow") << 0.0456 << "0.05x";
    }

    void speeds()
    {
        QFETCH(double, speed);
        QFETCH(QString, text);
        QCOMPARE(formatSpeed(speed), text);
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("typical") << 45 << 72.0 << "45% - 1:12 left";
        // Time left is rounded up to the next whole second, so 71.2 becomes 72.
        QTest::newRow("rounded up") << 45 << 71.2 << "45% - 1:12 left";
        QTest::newRow("not known yet") << 45 << none << "45%";
        QTest::newRow("above 100") << 150 << none << "100%";
        QTest::newRow("below 0") << -5 << none << "0%";
        // Zero seconds left is a known value and is shown, unlike an empty one, which drops the
        // whole second part.
        QTest::newRow("done") << 99 << 0.0 << "99% - 0:00 left";
        QTest::newRow("hours") << 10 << 4000.0 << "10% - 1:06:40 left";
    }

    void cellTexts()
    {
        QFETCH(int, percent);
        QFETCH(double, left);
        QFETCH(QString, text);
        QCOMPARE(progressCellText(percent, fromTable(left)), text);
    }

    void toolTips()
    {
        // Elapsed time is cut to whole seconds here, 42.9 to 0:42, unlike the time left in a cell,
        // which rounds up.
        QCOMPARE(progressToolTip(2.3, 42.9), QStringLiteral("Speed: 2.3x, elapsed 0:42"));
        QCOMPARE(progressToolTip(std::nullopt, 42.9), QStringLiteral("Elapsed 0:42"));
    }

    void batchLines_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("typical") << 180.0 << "Converting 2 of 5 - about 3 min left";
        QTest::newRow("no estimate") << none << "Converting 2 of 5";
        QTest::newRow("a few seconds") << 3.0 << "Converting 2 of 5 - almost done";
        QTest::newRow("five seconds") << 5.0 << "Converting 2 of 5 - almost done";
        // Below a minute the text rounds up in steps of five, so 6 becomes 10 and 43 becomes 45.
        // Up to and including 5 it says "almost done".
        QTest::newRow("six seconds") << 6.0 << "Converting 2 of 5 - about 10 s left";
        QTest::newRow("seconds in steps of five") << 43.0 << "Converting 2 of 5 - about 45 s left";
        // 56 rounds up to 60, which must then read as a minute and not as 60 s.
        QTest::newRow("steps reach a minute") << 56.0 << "Converting 2 of 5 - about 1 min left";
        QTest::newRow("a minute") << 60.0 << "Converting 2 of 5 - about 1 min left";
        QTest::newRow("minutes rounded down") << 89.0 << "Converting 2 of 5 - about 1 min left";
        QTest::newRow("minutes rounded up") << 90.0 << "Converting 2 of 5 - about 2 min left";
        QTest::newRow("last minutes of an hour") << 3569.0 << "Converting 2 of 5 - about 59 min left";
        // 59.5 minutes round to 60, so the unit has to be chosen after rounding; otherwise this
        // would read 60 min.
        QTest::newRow("rounds to an hour") << 3570.0 << "Converting 2 of 5 - about 1 h left";
        QTest::newRow("hours and minutes") << 4800.0 << "Converting 2 of 5 - about 1 h 20 min left";
        QTest::newRow("whole hours") << 7200.0 << "Converting 2 of 5 - about 2 h left";
        // Infinity has to be capped before it becomes a whole number. The text shown equals 1e12
        // seconds rounded to 16666666667 minutes.
        QTest::newRow("endless") << std::numeric_limits<double>::infinity()
                                 << "Converting 2 of 5 - about 277777777 h 47 min left";
    }

    void batchLines()
    {
        QFETCH(double, left);
        QFETCH(QString, text);
        QCOMPARE(batchLineText(2, 5, fromTable(left)), text);
    }

    void summaries_data()
    {
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("cli");
        QTest::newRow("all three counts") << 5 << 1 << 1 << 252.0 << "5 converted, 1 failed, 1 cancelled in 4:12"
                                        << "5 Complete, 1 Error, 1 Cancelled in 4:12";
        QTest::newRow("all good") << 5 << 0 << 0 << 252.4 << "5 converted in 4:12" << "5 Complete in 4:12";
        // The converted count is shown even at zero, while zero failures or cancellations are left
        // out. Elapsed time is rounded to the nearest second here: 6.6 gives 0:07 and 252.4 gives
        // 4:12.
        QTest::newRow("none converted") << 0 << 2 << 0 << 6.6 << "0 converted, 2 failed in 0:07"
                                        << "0 Complete, 2 Error in 0:07";
        QTest::newRow("cancelled, hours") << 3 << 0 << 1 << 3725.0 << "3 converted, 1 cancelled in 1:02:05"
                                          << "3 Complete, 1 Cancelled in 1:02:05";
    }

    void summaries()
    {
        QFETCH(int, converted);
        QFETCH(int, failed);
        QFETCH(int, cancelled);
        QFETCH(double, elapsed);
        QFETCH(QString, window);
        QFETCH(QString, cli);
        const BatchCounts counts{converted, failed, cancelled};
        QCOMPARE(batchSummaryText(counts, elapsed), window);
        QCOMPARE(cliSummaryText(counts, elapsed), cli);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestEncodeProgress)
#include "tst_encode_progress.moc"
