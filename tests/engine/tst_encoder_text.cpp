// Text handling around the encoder: argument splitting, time fields, the
// error excerpt. Pure functions, checked as tables.
#include "CVideoConv.h"
#include "EncoderArguments.h"
#include "EncoderOutput.h"
#include "NumberUtil.h"

#include <QTest>

class TestEncoderText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("empty quoted word") << "-x \"\" y" << QStringList{"-x", "", "y"};
        QTest::newRow("joined quotes") << "ab'c d'\"e\"" << QStringList{"abc de"};
        QTest::newRow("nothing expanded") << "$HOME `id` ;rm *" << QStringList{"$HOME", "`id`", ";rm", "*"};
    }
    void splitArguments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        QCOMPARE(::splitArguments(text), args);
        // Display text splits back to the same words.
        QCOMPARE(::splitArguments(joinArguments(args)), args);
    }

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
        QTest::newRow("negative") << "-00:00:00.02" << true << -0.02;
        QTest::newRow("N/A") << "N/A" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("garbage") << "12x" << false << 0.0;
        QTest::newRow("empty part") << "00::01" << false << 0.0;
    }
    void parseEncoderTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, seconds);
        double got = -1;
        QCOMPARE(::parseEncoderTime(text, &got), ok);
        if (ok)
            QVERIFY(qAbs(got - seconds) < 1e-9);
    }

    void roundHalfEven()
    {
        QCOMPARE(::roundHalfEven(2.5), 2);
        QCOMPARE(::roundHalfEven(3.5), 4);
        QCOMPARE(::roundHalfEven(-2.5), -2);
        QCOMPARE(::roundHalfEven(2.6), 3);
    }

    void errorDetails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only spaces") << "    " << "";
        QTest::newRow("no markers") << "ffmpeg version 5.1\nsomething broke\n" << "";
        // The old encoder on Windows: CR LF line ends.
        QTest::newRow("stream mapping, CR LF")
            << "Input #0, avi\r\nStream mapping:\r\n  Stream #0.0 -> #0.0\r\n  Stream #0.1 -> #0.1\r\n"
               "Could not open codec\r\n"
            << "\nCould not open codec\r\n";
        // Today's encoder on Unix: LF only.
        QTest::newRow("stream mapping, LF")
            << "Input #0, lavfi\nStream mapping:\n  Stream #0:0 -> #0:0 (rawvideo -> libfoo)\n"
               "  Stream #0:1 -> #0:1 (pcm -> aac)\n[libfoo @ 0x1] Bitrate too low\nConversion failed!\n"
            << "\n[libfoo @ 0x1] Bitrate too low\nConversion failed!\n";
        QTest::newRow("input only: four lines on")
            << "banner\nInput #0, avi, from 'a.avi':\n  Duration: 00:00:01.00\n    Stream #0:0: Video\n"
               "    Stream #0:1: Audio\nUnknown encoder 'xyz'\n"
            << "\nUnknown encoder 'xyz'\n";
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

    void unknownFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("old text") << "a.avi: Unknown format" << true;
        QTest::newRow("any case") << "uNKNOWN FoRmAt" << true;
        QTest::newRow("today's text") << "a.avi: Invalid data found when processing input" << true;
        QTest::newRow("readable") << "Input #0, avi, from 'a.avi':" << false;
    }
    void unknownFormat()
    {
        QFETCH(QString, text);
        QFETCH(bool, unknown);
        QCOMPARE(CVideoConv::saysUnknownFormat(text), unknown);
    }

    void commandLineForDisplay()
    {
        CVideoConv job;
        job.setInputFile("/v/in put.avi");
        job.setOutputFile("/o/out.mp4");
        job.setParametrs("-vcodec mpeg4 -y");
        QVERIFY(job.BuildCommandLine().endsWith(" -i \"/v/in put.avi\" -vcodec mpeg4 -y \"/o/out.mp4\""));
        // The process gets the paths as single arguments, never re-split.
        const QStringList args = job.conversionArguments("/o/.tmp.mp4");
        QCOMPARE(args, (QStringList{"-i", "/v/in put.avi", "-vcodec", "mpeg4", "-y", "-y", "/o/.tmp.mp4"}));
    }
};

QTEST_GUILESS_MAIN(TestEncoderText)
#include "tst_encoder_text.moc"
