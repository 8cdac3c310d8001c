// The catalogs we ship: their bytes, their content, and a real conversion of
// a generated clip with every preset (and with the first-start custom
// choices) through CVideoConv and today's encoder.

#include "CVideoConv.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "Parameters.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

#ifdef _WIN32
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using testsupport::RecordingSink;

namespace {

// What ffprobe calls the container each extension asks for.
const QHash<QString, QString> &containerOf()
{
    static const QString mov = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    static const QString mkv = QStringLiteral("matroska,webm");
    static const QHash<QString, QString> map{
        {"mp4", mov}, {"m4v", mov}, {"m4a", mov}, {"mov", mov}, {"3gp", mov}, {"mkv", mkv}, {"webm", mkv},
        {"avi", "avi"}, {"mpg", "mpeg"}, {"vob", "mpeg"}, {"ts", "mpegts"}, {"wmv", "asf"}, {"asf", "asf"},
        {"flv", "flv"}, {"rm", "rm"}, {"mp3", "mp3"}, {"opus", "ogg"}, {"ogg", "ogg"}, {"flac", "flac"},
        {"wav", "wav"}};
    return map;
}

// What ffprobe calls the stream an encoder writes.
const QHash<QString, QString> &codecOf()
{
    static const QHash<QString, QString> map{
        {"libx264", "h264"}, {"libx265", "hevc"}, {"libvpx-vp9", "vp9"}, {"libvpx", "vp8"}, {"libsvtav1", "av1"},
        {"prores_ks", "prores"}, {"ffv1", "ffv1"}, {"mpeg2video", "mpeg2video"}, {"mpeg1video", "mpeg1video"},
        {"mpeg4", "mpeg4"}, {"wmv2", "wmv2"}, {"wmv1", "wmv1"}, {"flv", "flv1"}, {"h263", "h263"},
        {"mjpeg", "mjpeg"}, {"rv20", "rv20"}, {"msmpeg4", "msmpeg4v3"}, {"huffyuv", "huffyuv"},
        {"aac", "aac"}, {"libmp3lame", "mp3"}, {"libopus", "opus"}, {"libvorbis", "vorbis"}, {"flac", "flac"},
        {"pcm_s16le", "pcm_s16le"}, {"ac3", "ac3"}, {"wmav2", "wmav2"}, {"mp2", "mp2"}};
    return map;
}

struct Expectation
{
    QString container;
    QString video; // empty: no video stream
    QString audio;
    QString problem; // the preset's options are beyond this table
};

Expectation expectationFor(const Preset &p, const QStringList &args)
{
    Expectation e;
    e.container = containerOf().value(p.extension.toLower());
    if (e.container.isEmpty())
        e.problem = QStringLiteral("no container known for .%1").arg(p.extension);
    QString videoEncoder;
    QString audioEncoder;
    bool noVideo = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString value = args.value(i + 1);
        if (a == QLatin1String("-c:v") || a == QLatin1String("-vcodec"))
            videoEncoder = value;
        else if (a == QLatin1String("-c:a") || a == QLatin1String("-acodec"))
            audioEncoder = value;
        else if (a == QLatin1String("-vn"))
            noVideo = true;
        else if (a == QLatin1String("-target") && value.endsWith(QLatin1String("-dvd")))
            videoEncoder = QStringLiteral("mpeg2video"), audioEncoder = QStringLiteral("ac3");
        else if (a == QLatin1String("-target") && value.endsWith(QLatin1String("-vcd")))
            videoEncoder = QStringLiteral("mpeg1video"), audioEncoder = QStringLiteral("mp2");
    }
    if (!noVideo) {
        e.video = codecOf().value(videoEncoder);
        if (e.video.isEmpty())
            e.problem = QStringLiteral("no video codec known for \"%1\"").arg(videoEncoder);
    }
    e.audio = codecOf().value(audioEncoder);
    if (e.audio.isEmpty())
        e.problem = QStringLiteral("no audio codec known for \"%1\"").arg(audioEncoder);
    return e;
}

// Reaches a preset through the three lists, as a user does.
bool choosePreset(FormatState &s, const FormatCatalog &cat, const Preset &p)
{
    if (!selectCategory(s, cat.Presets, int(s.cmbCategory.entries.indexOf(p.category))))
        return false;
    if (!selectOutVCodec(s, cat.Presets, int(s.cmbOutVCodec.entries.indexOf(p.label))))
        return false;
    return s.cmbOutFormat.select(int(s.cmbOutFormat.entries.indexOf(p.extension))) && s.cmbOutFormat.index >= 0;
}

// How long the decoded frames of one kind of stream ("v" or "a") last,
// from the first frame's start to the end of the last (whose length counts
// where the container gives it), and how many there are.
struct Span
{
    double seconds = 0;
    int frames = 0;
};

Span decodedSpan(const QString &path, const QString &kind)
{
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                        kind + QStringLiteral(":0"), QStringLiteral("-show_entries"),
                                        QStringLiteral("frame=best_effort_timestamp_time,pkt_duration_time,duration_time"),
                                        QStringLiteral("-of"), QStringLiteral("json"), path});
    Span span;
    if (!testsupport::waitForEnd(p, 60000) || p.exitCode() != 0)
        return span;
    const QJsonArray frames =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("frames")).toArray();
    double first = 0;
    double end = 0;
    for (const QJsonValue &v : frames) {
        const QJsonObject f = v.toObject();
        bool ok = false;
        const double at = f.value(QStringLiteral("best_effort_timestamp_time")).toString().toDouble(&ok);
        if (!ok)
            continue;
        QString length = f.value(QStringLiteral("duration_time")).toString();
        if (length.isEmpty())
            length = f.value(QStringLiteral("pkt_duration_time")).toString();
        if (span.frames == 0 || at < first)
            first = at;
        end = qMax(end, at + length.toDouble());
        ++span.frames;
    }
    span.seconds = span.frames > 0 ? end - first : 0;
    return span;
}

struct Job
{
    QString name;
    QString input;  // the source; empty: the test's clip
    double length = 1; // the source's length in seconds
    QString output;
    ConversionOptions options;
    Expectation expected;
    CVideoConv *conv = nullptr;
    bool done = false;
    CVideoConv::Result result = CVideoConv::Result::Failed;
    bool unnamed = false; // the encoder wrote into a file with no name (muxer named, re-opened by path)
    bool restarted = false;
};

// Whether the folder can hold unnamed files; there every output is written into one.
bool takesUnnamedFiles(const QString &folder)
{
#ifdef _WIN32
    Q_UNUSED(folder);
    return false; // never there: always the hidden temporary
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#endif
}

#ifdef _WIN32
bool underWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}
#endif

} // namespace

class tst_Presets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shippedFilesKeepTheirBytes_data();
    void shippedFilesKeepTheirBytes();
    void shippedCatalogsLoad();
    void h264LevelsFitTheirFrames();
    void everyPresetConverts();
    void everyPresetConvertsAwkwardSources_data();
    void everyPresetConvertsAwkwardSources();
    void firstStartCustomChoicesConvert();

private:
    // Runs the jobs a few at a time; returns when all have ended.
    void runJobs(QVector<Job> &jobs, int atOnce);
    QString describeFailures(const QVector<Job> &jobs, const RecordingSink &sink);

    QTemporaryDir m_dir;
    QString m_clip;
    FormatCatalog m_catalog;
    FormatState m_state;
};

void tst_Presets::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    m_clip = m_dir.filePath(QStringLiteral("source clip.mp4"));
    QVERIFY(testsupport::makeClip(m_clip, 1.0));

    RecordingSink sink;
    m_state = FormatState::initial();
    QVERIFY(LoadPresets(m_catalog, m_state));
    QVERIFY(LoadCodecs(m_catalog, m_state));
    QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join(QLatin1Char('\n'))));
}

void tst_Presets::shippedFilesKeepTheirBytes_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"presets.xml", "codecs.xml"}) {
        QTest::newRow(QByteArray("source ").append(name).constData())
            << QDir(QStringLiteral(KV_SOURCE_DIR "/data")).filePath(QString::fromLatin1(name));
        QTest::newRow(QByteArray("installed ").append(name).constData())
            << QDir(catalog::applicationFolder()).filePath(QString::fromLatin1(name));
    }
}

void tst_Presets::shippedFilesKeepTheirBytes()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\"?>\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    int lines = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n') {
            QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', qPrintable(QStringLiteral("lone LF at byte %1 (line %2)").arg(i).arg(lines + 1)));
            ++lines;
        } else if (c == '\r') {
            QVERIFY2(i + 1 < bytes.size() && bytes.at(i + 1) == '\n', qPrintable(QStringLiteral("lone CR at byte %1").arg(i)));
        }
        // Plain ASCII reads the same in every 8-bit code page; the scanner
        // decodes no entities.
        QVERIFY2(uchar(c) < 128, qPrintable(QStringLiteral("non-ASCII byte at %1").arg(i)));
        QVERIFY2(c != '&', qPrintable(QStringLiteral("an entity at byte %1").arg(i)));
    }
    QVERIFY(lines > 10);
}

void tst_Presets::shippedCatalogsLoad()
{
    QVERIFY(m_catalog.PresetCount() >= 30);
    QVERIFY(m_state.cmbCategory.count() >= 6);
    QSet<QString> triples;
    for (const Preset &p : std::as_const(m_catalog.Presets)) {
        QVERIFY(!p.label.isEmpty() && !p.params.isEmpty() && !p.extension.isEmpty() && !p.category.isEmpty());
        const QString key = p.category + QLatin1Char('|') + p.label + QLatin1Char('|') + p.extension;
        QVERIFY2(!triples.contains(key), qPrintable(QStringLiteral("a second preset %1 could never be chosen").arg(key)));
        triples.insert(key);
    }
    // The first-start choices (second entry of each list) must exist.
    FormatState s = m_state;
    QVERIFY(selectCategory(s, m_catalog.Presets, 1));
    QVERIFY(selectOutVCodec(s, m_catalog.Presets, 1));
    QVERIFY(s.cmbOutFormat.select(1));
    QVERIFY(m_state.cmbCVCodec.count() >= 2);
    QVERIFY(m_state.cmbCACodec.count() >= 2);
    for (const Codec &c : std::as_const(m_catalog.Codecs)) {
        QVERIFY2(!c.name.trimmed().isEmpty(), qPrintable(c.description));
        QVERIFY2(QStringList({"video codec", "audio codec", "general"}).contains(c.type), qPrintable(c.type));
    }
    bool inBoth = false; // a general entry such as stream copy
    for (const QString &d : std::as_const(m_state.cmbCVCodec.entries))
        inBoth = inBoth || m_state.cmbCACodec.entries.contains(d);
    QVERIFY(inBoth);
}

void tst_Presets::h264LevelsFitTheirFrames()
{
    // A device that honours the signalled level refuses a stream beyond it.
    // Each H.264 preset that names a level must cap the frame rate (a 50 or
    // 60 fps source would pass the level otherwise) and fit the frame it
    // scales to, from a 16:9 source at that cap, and its peak rate.
    struct Limits
    {
        int maxMBPS;  // macroblocks per second
        int maxFS;    // macroblocks per frame
        int maxKbps;  // Baseline and Main; High allows 1.25 times as much
    };
    static const QHash<int, Limits> levels{{30, {40500, 1620, 10000}},  {31, {108000, 3600, 14000}},
                                           {32, {216000, 5120, 20000}}, {40, {245760, 8192, 20000}},
                                           {41, {245760, 8192, 50000}}, {42, {522240, 8704, 50000}},
                                           {50, {589824, 22080, 135000}}, {51, {983040, 36864, 240000}}};
    auto kbps = [](QString v) {
        const double factor = v.endsWith(QLatin1Char('M')) ? 1000 : v.endsWith(QLatin1Char('k')) ? 1 : 0.001;
        if (factor != 0.001)
            v.chop(1);
        return v.toDouble() * factor;
    };
    int checked = 0;
    for (const Preset &p : std::as_const(m_catalog.Presets)) {
        const QStringList args = splitArguments(p.params);
        const int codec = int(args.indexOf(QStringLiteral("-c:v")));
        if (codec < 0 || args.value(codec + 1) != QLatin1String("libx264"))
            continue;
        const int level = int(args.indexOf(QStringLiteral("-level:v")));
        const int filter = int(args.indexOf(QStringLiteral("-vf")));
        if (level < 0 || filter < 0 || !args.value(filter + 1).startsWith(QLatin1String("scale=-2:")))
            continue;
        const QString name = QStringLiteral("%1 / %2 / %3").arg(p.category, p.label, p.extension);
        const int key = qRound(args.value(level + 1).toDouble() * 10);
        QVERIFY2(levels.contains(key), qPrintable(name));
        const Limits limits = levels.value(key);
        const int height = args.value(filter + 1).mid(9).toInt();
        const int width = int(std::lround(height * 16.0 / 9.0 / 2.0)) * 2;
        const int frameMBs = ((width + 15) / 16) * ((height + 15) / 16);
        QVERIFY2(frameMBs <= limits.maxFS, qPrintable(name + QStringLiteral(": frame too large for its level")));
        const int cap = int(args.indexOf(QStringLiteral("-fpsmax")));
        QVERIFY2(cap >= 0, qPrintable(name + QStringLiteral(": no frame rate cap")));
        const int fps = args.value(cap + 1).toInt();
        QVERIFY2(fps > 0 && frameMBs * fps <= limits.maxMBPS,
                 qPrintable(name + QStringLiteral(": %1 macroblocks a second at %2 fps, level allows %3")
                                       .arg(frameMBs * fps)
                                       .arg(fps)
                                       .arg(limits.maxMBPS)));
        const int profile = int(args.indexOf(QStringLiteral("-profile:v")));
        const double allowed = limits.maxKbps * (args.value(profile + 1) == QLatin1String("high") ? 1.25 : 1.0);
        const int maxrate = int(args.indexOf(QStringLiteral("-maxrate")));
        if (maxrate >= 0)
            QVERIFY2(kbps(args.value(maxrate + 1)) <= allowed, qPrintable(name + QStringLiteral(": peak rate")));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void tst_Presets::runJobs(QVector<Job> &jobs, int atOnce)
{
    QList<int> queue;
    for (int i = 0; i < jobs.size(); ++i)
        queue << i;
    int running = 0;
    int ended = 0;
    std::function<void()> startMore = [&] {
        while (running < atOnce && !queue.isEmpty()) {
            const int index = queue.takeFirst();
            Job &job = jobs[index];
            job.conv = new CVideoConv(this);
            job.conv->setInputFile(job.input.isEmpty() ? m_clip : job.input);
            job.conv->setOutputFile(job.output);
            job.conv->setFileTimeLength(float(job.length));
            job.conv->setParameterArguments(job.options.text, job.options.arguments);
            connect(job.conv, &CVideoConv::finished, this, [&, index](CVideoConv::Result r) {
                Job &j = jobs[index];
                --running;
#ifdef _WIN32
                // Under Wine a new process now and then dies inside Wine's own
                // start, before any of the encoder runs ("Process failed to
                // start: Internal error"); such a conversion runs once more and
                // must then pass every check.
                if (r == CVideoConv::Result::Failed && !j.restarted && underWine()
                    && j.conv->errorLine() == programStartFailure(encoderProgram())) {
                    qWarning("%s: the encoder did not start; once more", qPrintable(j.name));
                    j.restarted = true;
                    queue.prepend(index);
                    startMore();
                    return;
                }
#endif
                j.result = r;
                j.done = true;
                ++ended;
                startMore();
            });
            ++running;
            QVERIFY(job.conv->StartConversion());
            job.unnamed = job.conv->writesUnnamedFile();
        }
    };
    startMore();
    QTRY_VERIFY_WITH_TIMEOUT(ended == jobs.size(), 900000);
}

QString tst_Presets::describeFailures(const QVector<Job> &jobs, const RecordingSink &sink)
{
    QStringList failures;
    for (const Job &job : jobs) {
        if (!job.expected.problem.isEmpty()) {
            failures << job.name + QStringLiteral(": ") + job.expected.problem;
            continue;
        }
        if (!job.unnamed && takesUnnamedFiles(QFileInfo(job.output).absolutePath()))
            failures << job.name + QStringLiteral(": not written into an unnamed file");
        if (job.result != CVideoConv::Result::Success) {
            failures << job.name + QStringLiteral(": the conversion failed");
            continue;
        }
        const testsupport::ProbeResult r = testsupport::probe(job.output);
        if (!r.ok) {
            failures << job.name + QStringLiteral(": the output does not probe (%1)").arg(r.problem);
            continue;
        }
        if (r.formatName != job.expected.container)
            failures << job.name + QStringLiteral(": container %1, expected %2").arg(r.formatName, job.expected.container);
        if (r.videoCodec != job.expected.video)
            failures << job.name + QStringLiteral(": video %1, expected %2").arg(r.videoCodec, job.expected.video);
        if (r.audioCodec != job.expected.audio)
            failures << job.name + QStringLiteral(": audio %1, expected %2").arg(r.audioCodec, job.expected.audio);
        if (r.duration < 0.5)
            failures << job.name + QStringLiteral(": only %1 s long").arg(r.duration);
        if (job.input.isEmpty())
            continue;
        // The sound lasts as long as the source's, and so does the picture
        // where the output repeats frames to keep a constant rate (a single
        // frame's own length is not written by every container).
        const double slack = qMax(0.15, job.length * 0.1);
        const Span sound = decodedSpan(job.output, QStringLiteral("a"));
        if (!job.expected.audio.isEmpty() && std::abs(sound.seconds - job.length) > slack)
            failures << job.name + QStringLiteral(": sound lasts %1 s of %2").arg(sound.seconds).arg(job.length);
#ifdef _WIN32
        // The Windows build's FFmpeg encodes AV1 but has no decoder for it.
        if (job.expected.video == QLatin1String("av1"))
            continue;
#endif
        const Span picture = decodedSpan(job.output, QStringLiteral("v"));
        if (!job.expected.video.isEmpty() && picture.frames > 2 && std::abs(picture.seconds - job.length) > slack)
            failures << job.name + QStringLiteral(": picture lasts %1 s of %2 (%3 frames)")
                                       .arg(picture.seconds)
                                       .arg(job.length)
                                       .arg(picture.frames);
        if (!job.expected.video.isEmpty() && picture.frames == 0)
            failures << job.name + QStringLiteral(": no picture decodes");
    }
    if (!failures.isEmpty())
        failures << sink.texts();
    return failures.join(QLatin1Char('\n'));
}

void tst_Presets::everyPresetConverts()
{
    RecordingSink sink;
    QVector<Job> jobs;
    const QDir out(m_dir.filePath(QStringLiteral("presets")));
    QVERIFY(QDir().mkpath(out.path()));
    for (int i = 0; i < m_catalog.PresetCount(); ++i) {
        const Preset &p = m_catalog.Presets.at(i);
        FormatState s = m_state;
        QVERIFY2(choosePreset(s, m_catalog, p), qPrintable(p.label));
        Job job;
        job.name = QStringLiteral("%1 / %2 / %3").arg(p.category, p.label, p.extension);
        job.options = GetParamaters(s, m_catalog);
        QCOMPARE(job.options.text, p.params);
        QCOMPARE(job.options.extension, p.extension);
        job.output = out.filePath(QStringLiteral("preset %1.%2").arg(i).arg(job.options.extension));
        job.expected = expectationFor(p, job.options.arguments);
        jobs << job;
    }
    runJobs(jobs, 6);
    const QString failures = describeFailures(jobs, sink);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void tst_Presets::everyPresetConvertsAwkwardSources_data()
{
    // Sources real files have and generated clips lack: surround sound
    // whose layout Opus and WMA cannot take as it is, one channel, a single
    // picture held for the whole length, and two pictures a second apart in
    // a container that records no frame lengths.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("encoderArgs"); // writes fileName
    QTest::addColumn<double>("length");
    const QString picture = QStringLiteral("testsrc=size=160x120:rate=25:duration=1");
    QTest::newRow("5.1(side) AC-3")
        << QStringLiteral("surround.mkv")
        << QStringList{"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", "sine=duration=1:sample_rate=48000",
                       "-filter_complex", "[1]pan=5.1(side)|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[a]", "-map", "0:v",
                       "-map", "[a]", "-c:v", "mpeg4", "-c:a", "ac3"}
        << 1.0;
    QTest::newRow("mono")
        << QStringLiteral("mono.mp4")
        << QStringList{"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", "sine=duration=1", "-ac", "1",
                       "-c:v", "mpeg4", "-c:a", "aac"}
        << 1.0;
    QTest::newRow("one frame")
        << QStringLiteral("one frame.mp4")
        << QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=1:duration=1", "-f", "lavfi", "-i",
                       "sine=duration=1", "-c:v", "mpeg4", "-c:a", "aac"}
        << 1.0;
    QTest::newRow("two frames in FLV")
        << QStringLiteral("two frames.flv")
        << QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=1:duration=2", "-f", "lavfi", "-i",
                       "sine=duration=2:sample_rate=44100", "-c:v", "flv", "-c:a", "libmp3lame"}
        << 2.0;
}

void tst_Presets::everyPresetConvertsAwkwardSources()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, encoderArgs);
    QFETCH(double, length);
    const QString source = m_dir.filePath(fileName);
    QVERIFY(testsupport::runEncoder(encoderArgs + QStringList{source}));

    RecordingSink sink;
    QVector<Job> jobs;
    const QDir out(m_dir.filePath(QFileInfo(fileName).completeBaseName()));
    QVERIFY(QDir().mkpath(out.path()));
    for (int i = 0; i < m_catalog.PresetCount(); ++i) {
        const Preset &p = m_catalog.Presets.at(i);
        FormatState s = m_state;
        QVERIFY2(choosePreset(s, m_catalog, p), qPrintable(p.label));
        Job job;
        job.name = QStringLiteral("%1: %2 / %3 / %4").arg(QString::fromLatin1(QTest::currentDataTag()), p.category,
                                                           p.label, p.extension);
        job.input = source;
        job.length = length;
        job.options = GetParamaters(s, m_catalog);
        job.output = out.filePath(QStringLiteral("preset %1.%2").arg(i).arg(job.options.extension));
        job.expected = expectationFor(p, job.options.arguments);
        jobs << job;
    }
    runJobs(jobs, 6);
    const QString failures = describeFailures(jobs, sink);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void tst_Presets::firstStartCustomChoicesConvert()
{
    // AVI, second audio and video codec entries, 22.05 KHz, 64 kbps,
    // 2 channels, 320 kbps, frame size and aspect as the input, 25 fps.
    FormatState s = m_state;
    s.optFormat = 1;
    QVERIFY(s.cmbCustContainer.select(2));
    QVERIFY(s.cmbCACodec.select(1));
    QVERIFY(s.cmbCASmapleRate.select(4));
    QVERIFY(s.cmbCVCodec.select(1));
    QVERIFY(s.cmbCVSize.select(0));
    QVERIFY(s.cmbCVAspect.select(0));
    s.txtCABirate = QStringLiteral("64");
    s.txtChannels = QStringLiteral("2");
    s.txtCVBitrate = QStringLiteral("320");
    s.txtFrameRate = QStringLiteral("25");

    RecordingSink sink;
    Job job;
    job.name = QStringLiteral("first-start custom format");
    job.options = GetParamaters(s, m_catalog);
    QCOMPARE(job.options.text,
             QStringLiteral("-ar 22050 -ab 64000 -acodec libmp3lame -ac 2 -vcodec mpeg4 -b 320000 -r 25"));
    QCOMPARE(job.options.extension, QStringLiteral("AVI"));
    job.output = m_dir.filePath(QStringLiteral("custom.AVI"));
    job.expected = Expectation{QStringLiteral("avi"), QStringLiteral("mpeg4"), QStringLiteral("mp3"), QString()};

    // The same codecs with a chosen size and aspect.
    Job sized = job;
    s.cmbCVSize.select(int(s.cmbCVSize.entries.indexOf(QStringLiteral("hd720(1280x720) "))));
    s.cmbCVAspect.select(2);
    sized.name = QStringLiteral("custom format with size and aspect");
    sized.options = GetParamaters(s, m_catalog);
    QVERIFY(sized.options.text.contains(QStringLiteral(" -s hd720 -aspect 16:9 ")));
    sized.output = m_dir.filePath(QStringLiteral("custom sized.AVI"));

    QVector<Job> jobs{job, sized};
    runJobs(jobs, 2);
    const QString failures = describeFailures(jobs, sink);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
    QCOMPARE(testsupport::probe(sized.output).width, 1280);
}

QTEST_GUILESS_MAIN(tst_Presets)
#include "tst_presets.moc"
