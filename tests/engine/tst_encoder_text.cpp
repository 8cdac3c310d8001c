// Text handling around the encoder: argument splitting, time fields, the
// error excerpt. Pure functions, checked as tables.
#include "CVideoConv.h"
#include "EncodeProgress.h"
#include "EncoderArguments.h"
#include "EncoderOutput.h"
#include "FailureLine.h"
#include "NumberUtil.h"
#include "MuxerName.h"
#include "TestSupport.h"

#include <QTest>

#include <limits>

// Checks the text that goes to the encoder and the text that comes back. On the way out, a
// preset's options are split into words, joined again for display and combined with the paths and,
// where needed, a muxer name. On the way back, time fields become seconds, and an excerpt, a
// single line or a reason is picked from the encoder's log. Most cases are tables of input and
// expected result that share no state. The exception is the first slot, which depends on a library
// not yet being loaded in this process and therefore has to run before the others.
class TestEncoderText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // libavformat is loaded when a muxer is first asked for, not with the
    // program: with what it pulls in it would take most of a short
    // program's start (kestrovid-cli's among them). First of the cases, so
    // that nothing has asked before.
    void libavformatLoadsWhenFirstAsked()
    {
        KV_LINUX_ONLY("/proc/self/maps");
#ifndef _WIN32
        // Qt Test runs slots in declaration order, so a slot placed above this one that asks for a
        // muxer would make this check fail. Linking the library into the program directly would do
        // the same.
        QVERIFY(!testsupport::libraryLoaded(QStringLiteral("libavformat")));
        QCOMPARE(muxerForFileName(QStringLiteral("a.mkv")), QStringLiteral("matroska"));
        QVERIFY(testsupport::libraryLoaded(QStringLiteral("libavformat")));
#endif
    }

    void splitArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks") << "   \t " << QStringList{};
        QTest::newRow("plain") << "-vcodec mpeg4 -b 600k" << QStringList{"-vcodec", "mpeg4", "-b", "600k"};
        QTest::newRow("extra blanks") << "  -ar   22050  " << QStringList{"-ar", "22050"};
        QTest::newRow("double quotes") << "-metadata \"title=My film\"" << QStringList{"-metadata", "title=My film"};
        QTest::newRow("single quotes keep backslash") << "-vf 'scale=320:-2,a\\b'"
                                                      << QStringList{"-vf", "scale=320:-2,a\\b"};
        QTest::newRow("escaped quote in double quotes") << "\"a \\\"b\\\" c\"" << QStringList{"a \"b\" c"};
        QTest::newRow("backslash escapes blank") << "a\\ b c" << QStringList{"a b", "c"};
        // A quoted empty word must survive as an argument of its own. Dropping it would shift the
        // words after it and pair options with the wrong values.
        QTest::newRow("empty quoted word") << "-x \"\" y" << QStringList{"-x", "", "y"};
        // Quotes do not end a word: ab, the quoted "c d" and the quoted e touch each other and
        // form the single word "abc de".
        QTest::newRow("joined quotes") << "ab'c d'\"e\"" << QStringList{"abc de"};
        QTest::newRow("nothing expanded") << "$HOME `id` ;rm *" << QStringList{"$HOME", "`id`", ";rm", "*"};
    }
    void splitArguments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        // The :: is needed because the slot has the same name as the function under test and would
        // hide it.
        QCOMPARE(::splitArguments(text), args);
        // Display text splits back to the same words.
        QCOMPARE(::splitArguments(joinArguments(args)), args);
    }

    // Fields are weighted by 60 from the right, so two of them are minutes and seconds (01:30 is
    // 90) and three add hours (00:01:02.50 is 62.5). One bad or empty field rejects the whole
    // text.
    void parseEncoderTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("seconds");
        QTest::newRow("seconds") << "12.34" << true << 12.34;
        QTest::newRow("whole seconds") << "4" << true << 4.0;
        QTest::newRow("clock") << "00:01:02.50" << true << 62.5;
        QTest::newRow("long clock") << "12:00:00.00" << true << 43200.0;
        QTest::newRow("minutes:seconds") << "01:30" << true << 90.0;
        // The sign applies to the whole time. Taken from the hours field alone it would be lost,
        // since -00 is zero.
        QTest::newRow("negative") << "-00:00:00.02" << true << -0.02;
        QTest::newRow("N/A") << "N/A" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("garbage") << "12x" << false << 0.0;
        QTest::newRow("empty part") << "00::01" << false << 0.0;
        // 1e306 hours are 3.6e309 seconds, more than a double can hold. The result would be
        // infinite, so the text is refused, while the finite 1e300 of the next row is accepted.
        QTest::newRow("beyond any number") << "1e306:00:00" << false << 0.0;
        QTest::newRow("huge but finite") << "1e300" << true << 1e300;
    }
    void parseEncoderTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, seconds);
        double got = -1;
        QCOMPARE(::parseEncoderTime(text, &got), ok);
        // The output is compared only after success, so these rows make no demand on it after a
        // failure. For 1e300 the tolerance is far below the spacing of doubles, which makes that
        // row an exact comparison.
        if (ok)
            QVERIFY(qAbs(got - seconds) < 1e-9);
    }

    void roundHalfEven()
    {
        // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves upward would
        // give 3 for the first.
        QCOMPARE(::roundHalfEven(2.5), 2);
        QCOMPARE(::roundHalfEven(3.5), 4);
        QCOMPARE(::roundHalfEven(-2.5), -2);
        QCOMPARE(::roundHalfEven(2.6), 3);
        // Beyond the range: its ends, never an undefined conversion.
        QVERIFY(::roundHalfEven(1e22) > qint64(9e18));
        // A qint64 ends near 9.22e18 on either side. Comparing with 9e18 shows that the result
        // sits at the right end without fixing its exact value.
        QVERIFY(::roundHalfEven(-1e300) < -qint64(9e18));
        QVERIFY(::roundHalfEven(std::numeric_limits<double>::infinity()) > qint64(9e18));
        // NaN has no nearest integer and fails every ordered comparison, so range checks alone
        // would not catch it. It has to be mapped to 0 explicitly.
        QCOMPARE(::roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    }

    // A position far beyond the length is 100 %, an absurd one too.
    void estimatorPercentStaysInRange()
    {
        // With a length of 10, position 5 is 50 %. The other two give percentages far beyond any
        // integer type, so they must be limited before the conversion.
        for (const double position : {5.0, 1e22, 1e300}) {
            EncodeEstimator estimator(10);
            EncoderStats stats;
            stats.position = position;
            // One report with nothing but a position is enough for a percentage, which unlike the
            // speed needs no warm-up.
            estimator.addStats(1.0, stats);
            QCOMPARE(estimator.percent().value_or(-1), position < 10 ? 50 : 100);
        }
    }

    // The excerpt starts at a line end counted from a marker: the third one after "Stream
    // mapping:", or the fourth after "Input #0" when there is no mapping. That line end is kept,
    // which is why the expected texts begin with a line feed. Without a marker the excerpt is
    // empty, even if the text holds an error.
    void errorDetails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only spaces") << "    " << "";
        QTest::newRow("no markers") << "ffmpeg version 5.1\nsomething broke\n" << "";
        // The encoder on Windows: CR LF line ends.
        QTest::newRow("stream mapping, CR LF")
            << "Input #0, avi\r\nStream mapping:\r\n  Stream #0.0 -> #0.0\r\n  Stream #0.1 -> #0.1\r\n"
               "Could not open codec\r\n"
            << "\nCould not open codec\r\n";
        // Today's encoder on Unix: LF only.
        QTest::newRow("stream mapping, LF")
            << "Input #0, lavfi\nStream mapping:\n  Stream #0:0 -> #0:0 (rawvideo -> libfoo)\n"
               "  Stream #0:1 -> #0:1 (pcm -> aac)\n[libfoo @ 0x1] Bitrate too low\nConversion failed!\n"
            << "\n[libfoo @ 0x1] Bitrate too low\nConversion failed!\n";
        // The four line ends passed are those of the Input line, the duration and the two streams,
        // so the excerpt begins right before "Unknown encoder".
        QTest::newRow("input only: four lines on")
            << "banner\nInput #0, avi, from 'a.avi':\n  Duration: 00:00:01.00\n    Stream #0:0: Video\n"
               "    Stream #0:1: Audio\nUnknown encoder 'xyz'\n"
            << "\nUnknown encoder 'xyz'\n";
        // The third line end after the marker is the one before c, so a and b are skipped even
        // though they are not stream lines.
        QTest::newRow("case ignored") << "STREAM MAPPING:\na\nb\nc" << "\nc";
        // A search that finds nothing starts the next one from the top again.
        QTest::newRow("short tail") << "Stream mapping:\nonly one line" << "\nonly one line";
    }
    void errorDetails()
    {
        QFETCH(QString, text);
        QFETCH(QString, details);
        QCOMPARE(CVideoConv::GetErrorDetails(text), details);
    }

    // The plain line of an error box, from today's encoder's own output.
    void lastErrorLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // No usable line gives an empty text, not a placeholder message.
        QTest::newRow("nothing") << "" << "";
        // The wanted line is neither first nor last. "Conversion failed!" and the general "Error
        // initializing output stream" line say nothing specific, so the choice falls on the line
        // before them, with its [ac3 @ ...] tag removed.
        QTest::newRow("ac3 at 22050 Hz")
            << "Stream mapping:\n  Stream #0:0 -> #0:0 (mpeg4 (native) -> h264 (libx264))\n"
               "  Stream #0:1 -> #0:1 (aac (native) -> ac3 (native))\nPress [q] to stop, [?] for help\n"
               "[ac3 @ 0x55f5144f4f40] Specified sample rate 22050 is not supported\n"
               "Error initializing output stream 0:1 -- Error while opening encoder for output stream #0:1 - maybe "
               "incorrect parameters such as bit_rate, rate, width or height\nConversion failed!\n"
            << "Specified sample rate 22050 is not supported";
        // Closing words of the audio encoder follow the general error line, so walking back from
        // the end must pass over them as well as over the general line itself.
        QTest::newRow("odd size, with the audio encoder's closing words after it")
            << "Press [q] to stop, [?] for help\n[libx264 @ 0x55fdbd338300] width not divisible by 2 (321x241)\n"
               "Error initializing output stream 0:0 -- Error while opening encoder for output stream #0:0 - maybe "
               "incorrect parameters such as bit_rate, rate, width or height\n[aac @ 0x55fdbd319f40] Qavg: 101.068\n"
               "[aac @ 0x55fdbd319f40] 2 frames left in the queue on closing\nConversion failed!\n"
            << "width not divisible by 2 (321x241)";
        // Indented lines belong to the listing of the input. Here the real reason directly follows
        // them and is returned complete, including its final full stop.
        QTest::newRow("bad -s, after the input's listing")
            << "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'src.mp4':\n  Metadata:\n    encoder         : Lavf59.27.100\n"
               "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono\n"
               "      vendor_id       : [0][0][0][0]\nInvalid frame size: 12x.\n"
            << "Invalid frame size: 12x.";
        // Both lines describe the failure. The later one, which names the file, wins over the
        // tagged detail before it.
        QTest::newRow("unreadable input")
            << "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55c7eeccc700] moov atom not found\n"
               "/tmp/bad.mp4: Invalid data found when processing input\n"
            << "/tmp/bad.mp4: Invalid data found when processing input";
        // The progress report ends in a bare carriage return, so that character must count as a
        // line end too. Otherwise the report and the tagged line after it would be read as one.
        QTest::newRow("a progress report before the failure is no error")
            << "Stream mapping:\n  Stream #0:0 -> #0:0\nframe=   10 fps=0.0 q=2.0 size=       1kB time=00:00:00.40 "
               "bitrate=  20.0kbits/s speed=0.8x\r[out_0_0 @ 0x1] Disk quota exceeded\n"
               "Error writing trailer: Disk quota exceeded\nConversion failed!\n"
            << "Error writing trailer: Disk quota exceeded";
        // A full disk, as FFmpeg 5.1 reports it: the encoders' closing
        // statistics come after the reason.
        QTest::newRow("no space left, then the encoders' statistics")
            << "frame=   76 fps=0.0 q=28.0 size=       0kB time=00:00:03.59 bitrate=   0.1kbits/s speed=5.91x    \r"
               "Error writing trailer of /out/clip.mp4: No space left on device\n"
               "frame=  100 fps=0.0 q=-1.0 Lsize=       0kB time=00:00:04.01 bitrate=   0.1kbits/s speed=5.19x    \n"
               "video:19kB audio:34kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: unknown\n"
               "Error closing file /out/clip.mp4: No space left on device\n"
               "[libx264 @ 0x5598d3c] ref B L1: 95.1%  4.9%\n[libx264 @ 0x5598d3c] kb/s:714.96\n"
               "[aac @ 0x5598d3cd20c0] Qavg: 109.398\n"
            << "Error closing file /out/clip.mp4: No space left on device";
        // The statistics line after the failure is not taken although it comes later, and the tag
        // of the muxer is removed from the line that is.
        QTest::newRow("a failing disk, tagged")
            << "[mp4 @ 0x55c7e] Error writing packet: Input/output error\n[libx264 @ 0x5598d3c] kb/s:714.96\n"
               "Conversion failed!\n"
            << "Error writing packet: Input/output error";
        QTest::newRow("the same words inside a path are no reason")
            << "/in/No space left on device.mp4: Invalid data found when processing input\n"
            << "/in/No space left on device.mp4: Invalid data found when processing input";
        // When nothing more specific exists, the general line is better than none. "Conversion
        // failed!" is still passed over.
        QTest::newRow("only the generic line") << "Error initializing output stream 0:0 -- x\nConversion failed!\n"
                                               << "Error initializing output stream 0:0 -- x";
        // The expected text is built from the constant, so the row follows a change of the limit
        // as long as that stays below the 500 characters supplied.
        QTest::newRow("cut to its length") << QString(500, QLatin1Char('e')) + "\n"
                                           << QString(CVideoConv::MaxErrorLineLength, QLatin1Char('e'));
    }
    void lastErrorLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(CVideoConv::lastErrorLine(text), line);
    }

    // Only the encoder's own failure line for the input decides, in the forms
    // FFmpeg 4 to 7 print; the same words elsewhere in its report do not.
    void unknownFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unknown");
        // Must be the same path that unknownFormat() passes to saysUnknownFormat, because a line
        // that starts with a path counts only if that path is the input's.
        const QString in = "/v/a.avi";
        QTest::newRow("old text") << in + ": Unknown format" << true;
        QTest::newRow("old bare line, any case") << "uNKNOWN FoRmAt" << true;
        QTest::newRow("today's text") << in + ": Invalid data found when processing input" << true;
        // Here the tag names input 0 rather than a demuxer or codec, and the file's path appears
        // only on the next line. The line must count without a path in front.
        QTest::newRow("ffmpeg 7 demuxer line")
            << "[in#0 @ 0x55d1c2a0] Error opening input: Invalid data found when processing input\n"
               "Error opening input file /v/a.avi.\n"
            << true;
        QTest::newRow("ffmpeg 7 summary line") << "Error opening input files: Invalid data found when processing input"
                                               << true;
        QTest::newRow("among other lines, CR ends")
            << "ffmpeg version 5.1\r\n[avi @ 0x1] Format avi detected only with low score of 1\r\n" + in
                   + ": Invalid data found when processing input\r\n"
            << true;
        QTest::newRow("readable") << "Input #0, avi, from '/v/a.avi':" << false;
        // The input's listing repeats the path, so a file name that contains the words would give
        // a false match if the text were simply searched.
        QTest::newRow("path echoed")
            << "Input #0, avi, from '/v/unknown format.avi':\n  Duration: 00:00:01.00\n" << false;
        // The words and even the colon before them are part of a file name here. What decides is
        // the reason at the end of the line, and that is a different one.
        QTest::newRow("path that holds the words, another reason")
            << "/v/x: Invalid data found when processing input.avi: No such file or directory" << false;
        // Tags come from the media file and may hold any text, so an indented "title : Unknown
        // format" must not count as a failure.
        QTest::newRow("title tag")
            << "Input #0, matroska,webm, from '/v/a.avi':\n  Metadata:\n    title           : Unknown format\n" << false;
        QTest::newRow("stream title")
            << "  Stream #0:0: Video: mpeg4\n    Metadata:\n      title           : Invalid data found when processing input\n"
            << false;
        QTest::newRow("another file's line") << "/v/b.avi: Invalid data found when processing input" << false;
        // The reason is the same as for an unreadable input, but the tag belongs to a decoder: the
        // file was opened and its format recognised.
        QTest::newRow("decoding error mid-run")
            << "[mpeg4 @ 0x1] Error while decoding stream #0:0: Invalid data found when processing input" << false;
        QTest::newRow("output's line") << "/proc/1/fd/5: Invalid data found when processing input" << false;
    }
    void unknownFormat()
    {
        QFETCH(QString, text);
        QFETCH(bool, unknown);
        QCOMPARE(saysUnknownFormat(text, "/v/a.avi"), unknown);
    }

    void failureReasonOfTheInput_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("path form") << "/v/a.avi: Permission denied" << "Permission denied";
        // This form names no path, so it is accepted on its fixed opening words alone.
        QTest::newRow("format level") << "Error opening input files: No such file or directory"
                                      << "No such file or directory";
        // The input's path is only the beginning of this one. The colon has to follow directly
        // after the path, or a neighbouring file's error would be taken for the input's.
        QTest::newRow("not the input's") << "/v/a.avi.bak: Permission denied" << QString();
        QTest::newRow("indented tag") << "    comment         : /v/a.avi: x" << QString();
    }
    void failureReasonOfTheInput()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const QString got = inputFailureReason(line, "/v/a.avi");
        QCOMPARE(got, reason);
        // Qt treats a null and an empty QString as equal, so the comparison above cannot tell them
        // apart. Null means that the line is not a failure of the input.
        QCOMPARE(got.isNull(), reason.isNull());
    }

    // The muxer FFmpeg itself picks for a name, for files that have none yet.
    void muxerForName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("muxer");
        // Expected value of the flag in MuxerFacts. It is false when no muxer is found, so a
        // caller that needs to tell the cases apart has to look at the name.
        QTest::addColumn<bool>("keepsPictureTimes");
        QTest::newRow("mp4") << "a.mp4" << "mp4" << false;
        QTest::newRow("case of the extension") << "a.MKV" << "matroska" << true;
        QTest::newRow("webm") << "a b.webm" << "webm" << true;
        // Only the last extension counts: x.y.ts is judged by ts.
        QTest::newRow("transport stream") << "x.y.ts" << "mpegts" << true;
        QTest::newRow("windows media") << "a.WMV" << "asf" << false;
        QTest::newRow("avi") << "a.avi" << "avi" << false;
        QTest::newRow("no extension") << "a" << "" << false;
        QTest::newRow("unknown extension") << "a.nosuchformat" << "" << false;
    }
    void muxerForName()
    {
        QFETCH(QString, name);
        QFETCH(QString, muxer);
        QFETCH(bool, keepsPictureTimes);
        QCOMPARE(muxerForFileName(name), muxer);
        // Both lookups are asked for the same name, so they cannot drift apart unnoticed.
        const MuxerFacts facts = muxerFactsForFileName(name);
        QCOMPARE(facts.name, muxer);
        QCOMPARE(facts.keepsPictureTimes, keepsPictureTimes);
    }

    void commandLineForDisplay()
    {
#ifdef Q_OS_WIN
        // QSKIP returns from the function, so on Windows the checks below are not reached.
        QSKIP("Linux only: Unix paths (on Windows the encoder gets \\\\?\\ paths, see tst_windows)");
#endif
        CVideoConv job;
        job.setInputFile("/v/in put.avi");
        job.setOutputFile("/o/out.mp4");
        job.setParametrs("-vcodec mpeg4 -y");
        // Only the end is compared, because the text begins with the encoder's own path, which
        // depends on the machine. In this display form the paths are quoted and the preset's
        // options stand as typed.
        QVERIFY(job.BuildCommandLine().endsWith(" -i \"/v/in put.avi\" -vcodec mpeg4 -y \"/o/out.mp4\""));
        // The process gets the paths as single arguments, never re-split.
        const QStringList args = job.conversionArguments("/o/.tmp.mp4");
        // The first -y comes from the preset and the second is added by the job in front of the
        // output, so overwriting does not depend on the preset. The output is the path passed in,
        // not the one set with setOutputFile, and the blank in the input path needs no quotes
        // because each element is one argument.
        QCOMPARE(args, (QStringList{"-i", "/v/in put.avi", "-vcodec", "mpeg4", "-y", "-y", "/o/.tmp.mp4"}));
        // A file with no name: the muxer goes before the preset's options, so
        // a preset's own -f or -target still wins; the /proc path stays as it is.
        QCOMPARE(job.conversionArguments("/proc/42/fd/7", "mp4"),
                 (QStringList{"-i", "/v/in put.avi", "-f", "mp4", "-vcodec", "mpeg4", "-y", "-y", "/proc/42/fd/7"}));
    }
};

// The program's exit code reflects the number of failed checks, zero meaning that none failed,
// which is what a test runner looks at.
QTEST_GUILESS_MAIN(TestEncoderText)
#include "tst_encoder_text.moc"
