// Which tracks a conversion keeps: the choice on its own (a table), then
// real sources made with ffmpeg -map, converted with shipped presets by
// kestrovid-cli and by the batch, the outputs read back with ffprobe.
#include "BatchConverter.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "TestSupport.h"
#include "TrackMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace testsupport;

namespace {

// Builds one track for the choice table. Each letter in flags sets one property: d default, p
// attached picture, t text subtitle, b bitmap subtitle; letters not given leave theirs false.
SourceTrack track(SourceTrack::Kind kind, const char *codec, int channels = 0, const char *flags = "")
{
    SourceTrack t;
    t.kind = kind;
    t.codec = QLatin1String(codec);
    t.channels = channels;
    const QByteArray f(flags);
    t.isDefault = f.contains('d');
    t.attachedPicture = f.contains('p');
    t.textSubtitle = f.contains('t');
    t.bitmapSubtitle = f.contains('b');
    return t;
}

constexpr auto V = SourceTrack::Kind::Video;
constexpr auto A = SourceTrack::Kind::Audio;
constexpr auto S = SourceTrack::Kind::Subtitle;
constexpr auto O = SourceTrack::Kind::Other;

// A film with a stereo main track, a 5.1 dub, a text and a picture subtitle, and a data track.
QList<SourceTrack> film(const char *mainFlags = "", const char *dubFlags = "")
{
    // The position in this list is the stream number the expected -map arguments use: video 0:0,
    // audio 0:1 and 0:2, subtitles 0:3 and 0:4, data 0:5. Adding or reordering tracks here changes
    // the rows of choice_data.
    return {track(V, "h264"), track(A, "aac", 2, mainFlags), track(A, "ac3", 6, dubFlags),
            track(S, "subrip", 0, "t"), track(S, "dvd_subtitle", 0, "b"), track(O, "bin_data")};
}

} // namespace

// Makes the list known to Qt's meta-type system, for the first column of choice_data.
Q_DECLARE_METATYPE(QList<SourceTrack>)

class TestCliTracks : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Made once by initTestCase; the tests that convert read it and leave it as it is.
    QString m_source; // video, stereo main, 5.1 dub (the default), two text subtitles

    // kestrovid-cli with these changes to its environment ("NAME=value", or NAME to unset).
    ProgramResult cli(const QStringList &args, const QStringList &more = {})
    {
        // The settings folder lies in the temporary directory, which keeps the user's own settings
        // out of the run. The display variables are unset, so the program has to work without a
        // desktop session. Entries in more come after these.
        return runProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli"), args,
                          QStringList{QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings")),
                                      QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                      QStringLiteral("QT_QPA_PLATFORM")}
                              + more);
    }

    // Selects a language through LANG. The other three variables are unset because they take
    // precedence over LANG and would let the caller's language through.
    static QStringList locale(const char *lang)
    {
        return {QStringLiteral("LANG=") + QLatin1String(lang), QStringLiteral("LC_ALL"), QStringLiteral("LANGUAGE"),
                QStringLiteral("LC_MESSAGES")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A probe path set by the caller would otherwise reach the programs started here; the row
        // without a helper sets its own.
        qunsetenv("KESTROVID_PROBE");
        // A skip in initTestCase skips the whole class, the table tests that need no encoder
        // included.
        if (realEncoder().isEmpty())
            QSKIP("ffmpeg is not installed");
        const QString subtitles = m_dir.filePath(QStringLiteral("words.srt"));
        QVERIFY(writeText(subtitles, "1\n00:00:00,000 --> 00:00:01,000\nHello\n"));
        m_source = m_dir.filePath(QStringLiteral("film.mkv"));
        // Input 1 is a mono tone, split in two: [main] keeps its one channel, and pan copies it
        // into all six channels of [dub]. Mapping input 2 twice gives two subtitle tracks from one
        // file. The dispositions make the second audio track the default, so a test can tell "the
        // default" from "the first".
        QVERIFY(runEncoder(
            {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
             "sine=duration=1:sample_rate=48000", "-i", subtitles, "-filter_complex",
             "[1]asplit[main][d];[d]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[dub]", "-map", "0:v", "-map",
             "[main]", "-map", "[dub]", "-map", "2", "-map", "2", "-c:v", "mpeg4", "-c:a", "ac3", "-c:s", "srt",
             "-metadata:s:a:0", "title=main", "-metadata:s:a:1", "title=dub", "-disposition:a:0", "0",
             "-disposition:a:1", "default", m_source}));
        const ProbeResult source = probe(m_source);
        // Confirms that the encoder wrote what the later tests count on, so a bad source shows up
        // here and not as a wrong track choice.
        QCOMPARE(source.count(QStringLiteral("audio")), 2);
        QCOMPARE(source.count(QStringLiteral("subtitle")), 2);
    }

    void choice_data()
    {
        QTest::addColumn<QList<SourceTrack>>("tracks");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("dropped");
        // The video and both audio tracks of film(), for the rows whose container takes more than
        // one audio track.
        const QString all = QStringLiteral("-map 0:0 -map 0:1 -map 0:2");
        // The number after -c:s: counts subtitles in the output, not streams in the source: stream
        // 0:3 becomes subtitle 0 and stream 0:4 subtitle 1. The data track 0:5 is neither mapped
        // nor reported as dropped.
        QTest::newRow("Matroska keeps every subtitle")
            << film() << "-c:v libx264" << "mkv" << all + " -map 0:3 -c:s:0 copy -map 0:4 -c:s:1 copy" << "";
        // Numbers in the dropped text start at 1 and count within one kind, so stream 0:4 is
        // "subtitle track 2".
        QTest::newRow("MP4: text as mov_text, pictures dropped")
            << film() << "-c:v libx264" << "mp4" << all + " -map 0:3 -c:s:0 mov_text"
            << "Dropped: subtitle track 2 (dvd_subtitle)";
        QTest::newRow("WebM: text as WebVTT")
            << film() << "-c:v libvpx-vp9" << "webm" << all + " -map 0:3 -c:s:0 webvtt"
            << "Dropped: subtitle track 2 (dvd_subtitle)";
        // The extension is in capitals on purpose: the choice must not depend on its case.
        QTest::newRow("AVI holds no subtitles")
            << film() << "-c:v mpeg4" << "AVI" << all
            << "Dropped: subtitle track 1 (subrip), subtitle track 2 (dvd_subtitle)";
        // Only the second audio track has the default flag, so 0:2 is kept and audio track 1 is
        // reported. The video is missing from the report because -vn asked to leave it out.
        QTest::newRow("one audio track: the default")
            << film("", "d") << "-vn -c:a libmp3lame" << "mp3" << "-map 0:2"
            << "Dropped: audio track 1 (aac), subtitle track 1 (subrip), subtitle track 2 (dvd_subtitle)";
        // With no default flag on either audio track, the first one, 0:1, wins.
        QTest::newRow("one audio track: else the first")
            << film() << "-c:v flv -c:a libmp3lame" << "flv" << "-map 0:0 -map 0:1"
            << "Dropped: audio track 2 (ac3), subtitle track 1 (subrip), subtitle track 2 (dvd_subtitle)";
        // Kinds the options themselves switch off do not count as dropped, so the text is empty.
        QTest::newRow("options that leave kinds out")
            << film() << "-an -sn -c:v libx264" << "mkv" << "-map 0:0" << "";
        // The picture comes first in the source, yet the real video at 0:1 is taken; being first
        // is not enough.
        QTest::newRow("a cover picture gives way to the film")
            << QList<SourceTrack>{track(V, "mjpeg", 0, "p"), track(V, "h264"), track(A, "aac", 2)} << "" << "mp4"
            << "-map 0:1 -map 0:2" << "Dropped: video track 1 (mjpeg)";
        // One video track is kept, the first. The audio track whose codec reads "none" is passed
        // over but still counted: it is audio track 1, and the one kept is stream 0:3.
        QTest::newRow("a second video and an undecodable audio track")
            << QList<SourceTrack>{track(V, "h264"), track(V, "h264"), track(A, "none", 2), track(A, "aac", 2)}
            << "" << "mkv" << "-map 0:0 -map 0:3" << "Dropped: video track 2 (h264), audio track 1 (none)";
        // Options that already contain -map get no further arguments, since added ones would
        // select streams on top of the user's own choice.
        QTest::newRow("options that map for themselves") << film() << "-map 0 -c copy" << "mkv" << "" << "";
        // With no track list there is nothing to choose from, so no -map is added and the
        // encoder's own selection applies.
        QTest::newRow("tracks not known") << QList<SourceTrack>{} << "-c:v libx264" << "mp4" << "" << "";
    }

    void choice()
    {
        QFETCH(QList<SourceTrack>, tracks);
        QFETCH(QString, options);
        QFETCH(QString, extension);
        QFETCH(QString, arguments);
        QFETCH(QString, dropped);
        // SkipEmptyParts turns the empty options of some rows into an empty list rather than a
        // list holding one empty argument.
        const TrackChoice chosen = chooseTracks(tracks, options.split(' ', Qt::SkipEmptyParts), extension);
        QCOMPARE(chosen.arguments.join(' '), arguments);
        QCOMPARE(droppedText(chosen.dropped), dropped);

        // The text form the probe helper and the list keep gives the same tracks.
        QList<SourceTrack> back;
        // Each row's list goes to text and back, the empty list included, so a track property that
        // the text form loses shows up as a difference.
        QVERIFY(tracksFromText(tracksToText(tracks), &back));
        QCOMPARE(back, tracks);
    }

    void malformedTrackText()
    {
        QList<SourceTrack> tracks;
        // A track is kind:codec:channels:flags. In order, these have too few fields, an unknown
        // kind, a channel count that is no number, an unknown flag letter and an empty codec.
        for (const char *text : {"v:h264", "x:h264:0:", "a:aac:two:", "a:aac:2:q", "v::0:"})
            QVERIFY2(!tracksFromText(QLatin1String(text), &tracks), text);
        // Empty text is valid and means no tracks, unlike the malformed forms above. The list
        // passed in must end up empty.
        QVERIFY(tracksFromText(QString(), &tracks));
        QVERIFY(tracks.isEmpty());
    }

    // Through kestrovid-cli with shipped presets: the main stereo track
    // stays first (the encoder alone would take the 5.1 one), both audio
    // tracks and the subtitles the container holds are kept, and the
    // details say what was dropped.
    void presetsKeepTheTracks_data()
    {
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("streams"); // type:codec:channels in output order
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QStringList>("env");
        // The main track keeps its single channel and the dub its six, each encoded to AAC, in the
        // order of the source.
        QTest::newRow("Matroska") << QStringList{"--category", "Web and Sharing", "--codec", "H.264 SD 480p", "--container", "mkv"}
                                  << "mkv"
                                  << QStringList{"video:h264:0", "audio:aac:1", "audio:aac:6", "subtitle:subrip:0",
                                                 "subtitle:subrip:0"}
                                  << "" << QStringList();
        QTest::newRow("MP4") << QStringList{"--category", "Web and Sharing", "--codec", "H.264 SD 480p", "--container", "mp4"}
                             << "mp4"
                             << QStringList{"video:h264:0", "audio:aac:1", "audio:aac:6", "subtitle:mov_text:0",
                                            "subtitle:mov_text:0"}
                             << "" << QStringList();
        // The dub comes out with 2 channels, since MP3 encoding here takes no more than stereo.
        // Both text subtitles go, as AVI holds none.
        QTest::newRow("AVI") << QStringList{"--category", "Older Formats", "--codec", "Xvid / DivX", "--container", "avi"}
                             << "avi" << QStringList{"video:mpeg4:0", "audio:mp3:1", "audio:mp3:2"}
                             << "Dropped: subtitle track 1 (subrip), subtitle track 2 (subrip)" << QStringList();
        // The details in the user's language.
        QTest::newRow("AVI, German") << QStringList{"--category", "Older Formats", "--codec", "Xvid / DivX", "--container", "avi"}
                                     << "avi" << QStringList{"video:mpeg4:0", "audio:mp3:1", "audio:mp3:2"}
                                     << "Weggelassen: Untertitelspur 1 (subrip), Untertitelspur 2 (subrip)" << locale("de_DE.UTF-8");
        // Measured by the encoder (no helper, as after a helper's crash): the same tracks.
        QTest::newRow("Matroska, no probe helper")
            << QStringList{"--category", "Web and Sharing", "--codec", "H.264 SD 480p", "--container", "mkv"} << "mkv"
            << QStringList{"video:h264:0", "audio:aac:1", "audio:aac:6", "subtitle:subrip:0", "subtitle:subrip:0"} << ""
            << QStringList{"KESTROVID_PROBE=/nonexistent/kestrovid-probe"};
        // Only one audio track fits, and the source marks the dub as default, so the six-channel
        // track is kept and the main one is reported as audio track 1.
        QTest::newRow("one audio track") << QStringList{"--category", "Audio Only", "--codec", "AAC 128 kbps", "--container", "m4a"}
                                         << "m4a" << QStringList{"audio:aac:6"}
                                         << "Dropped: audio track 1 (ac3), subtitle track 1 (subrip), subtitle track 2 (subrip)"
                                         << QStringList();
        QTest::newRow("one audio track, French")
            << QStringList{"--category", "Audio Only", "--codec", "AAC 128 kbps", "--container", "m4a"} << "m4a"
            << QStringList{"audio:aac:6"}
            << "Pistes omises : piste audio 1 (ac3), piste de sous-titres 1 (subrip), piste de sous-titres 2 (subrip)"
            << locale("fr_FR.UTF-8");
    }

    void presetsKeepTheTracks()
    {
        QFETCH(QStringList, format);
        QFETCH(QString, extension);
        QFETCH(QStringList, streams);
        QFETCH(QString, dropped);
        QFETCH(QStringList, env);
        // Each row writes into a folder named after itself. Several rows produce the same film.mkv
        // or film.avi and would otherwise meet each other's output.
        const QString out = m_dir.filePath(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()));
        const ProgramResult r = cli(format + QStringList{"--out", out, m_source}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const ProbeResult result = probe(QDir(out).filePath(QStringLiteral("film.") + extension));
        // The streams are gathered as text and compared as one list, so an extra stream, a missing
        // one and a changed order all fail.
        QStringList seen;
        for (const StreamFacts &s : result.streams)
            seen << QStringLiteral("%1:%2:%3").arg(s.type, s.codec).arg(s.channels);
        QCOMPARE(seen, streams);
        // Stream 0 is the video, so stream 1 is the first audio track. Its title shows that it is
        // the main one, which codec and order alone would not prove.
        if (extension == QLatin1String("mkv")) // the container that keeps track titles
            QCOMPARE(result.streams.at(1).title, QStringLiteral("main"));
        // The details are matched as the end of a line with its two-space indent, so further text
        // after the last track would fail.
        if (dropped.isEmpty())
            QVERIFY2(!r.err.contains(QStringLiteral("Dropped:")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(QStringLiteral("  ") + dropped + QLatin1Char('\n')), qPrintable(r.err));
    }

    // In the window the row's tooltip says what its conversion left out.
    void rowToolTipSaysWhatWasDropped()
    {
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        adder.addDroppedFiles({m_source});
        // Files are added in the background; the row's tracks can be relied on only once the adder
        // is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!adder.isBusy(), 60000);
        QCOMPARE(model.rowCount(), 1);
        // The track list has to be in the row before converting. With an empty one no -map
        // arguments are chosen and nothing could be reported as dropped.
        QVERIFY(!model.row(0).Tracks.isEmpty());

        BatchConverter batch(&model);
        batch.setOutputFolder(false, m_dir.filePath(QStringLiteral("out-window")));
        batch.setOptionsProvider([] {
            return BatchConversionOptions{QStringLiteral("-c:v mpeg4 -c:a libmp3lame"), {}, QStringLiteral("avi"), {}};
        });
        // The spy exists before the batch starts, so a finished signal cannot be missed.
        QSignalSpy finished(&batch, &BatchConverter::finished);
        QVERIFY(batch.ConvertBatch(false));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
        QCOMPARE(model.row(0).State, RowState::Complete);
        const QString tip = model.data(model.index(0, FileListModel::ColStatus), Qt::ToolTipRole).toString();
        QCOMPARE(tip, QStringLiteral("Dropped: subtitle track 1 (subrip), subtitle track 2 (subrip)"));
        // Shown in the user's language; the row keeps the English words.
        QTranslator german;
        // Loading alone changes nothing in the program; the language switches when the translator
        // is installed below.
        QVERIFY(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/kestrovid_de")));
        QCoreApplication::installTranslator(&german);
        const QString shown = model.data(model.index(0, FileListModel::ColStatus), Qt::ToolTipRole).toString();
        // Taken out as soon as the German text has been read, so the checks that follow run in
        // English again.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(shown, QStringLiteral("Weggelassen: Untertitelspur 1 (subrip), Untertitelspur 2 (subrip)"));
        // Compares the stored field, not the tooltip: showing the text in German must not have
        // rewritten it.
        QCOMPARE(model.row(0).DroppedTracks, QStringLiteral("Dropped: subtitle track 1 (subrip), subtitle track 2 (subrip)"));
        // Two audio tracks in the file show that the choice really reached the encoder, as ffmpeg
        // left to itself takes one.
        QCOMPARE(probe(model.row(0).OutputPath).count(QStringLiteral("audio")), 2);
    }
};

QTEST_GUILESS_MAIN(TestCliTracks)
#include "tst_cli_tracks.moc"
