#pragma once

#include "EncodeProgress.h"
#include "SegmentPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ConversionFileSystem;
class DOSOutputs;
class PendingOutput;
class SegmentedEncode;

// One conversion job: one source, one output, one set of encoder options.
// It runs the encoder through a DOSOutputs runner, turns the encoder's console
// text into Progress and CurrentStatus events and decides at the end whether
// the conversion worked. The encoder writes into a file in the output folder
// that gets the output's name only on success (see PendingOutput): a failed,
// stopped or killed run leaves nothing behind, and nothing that holds the
// name by then is written through or replaced. It also probes whether the
// encoder can read a file.
class CVideoConv : public QObject
{
    Q_OBJECT
public:
    enum class Result { Success, Failed, Stopped };
    Q_ENUM(Result)

    explicit CVideoConv(QObject *parent = nullptr);
    ~CVideoConv() override;

    QString InputFile() const { return m_input; }
    void setInputFile(const QString &path) { m_input = path; }
    QString OutputFile() const { return m_output; }
    void setOutputFile(const QString &path) { m_output = path; }
    // The source's length in seconds; 0 when unknown.
    float FileTimeLength() const { return m_length; }
    void setFileTimeLength(float seconds) { m_length = seconds; }

    // Asked for another free path in the output's folder when the output's
    // name is taken by the time the conversion ends; empty: there is none.
    // Without one, a taken name fails the conversion.
    void setOutputNameChooser(std::function<QString()> chooser) { m_nameChooser = std::move(chooser); }
    // Where the last successful conversion saved its output: OutputFile, or
    // the chooser's name when that one was taken. Empty otherwise.
    QString finalOutputFile() const { return m_finalOutput; }

    // Encoder options placed between input and output. The text is split into
    // arguments with shell-like quoting; setParameterArguments gives them
    // ready-split (the text is then only for display).
    QString Parametrs() const { return m_parameters; }
    void setParametrs(const QString &text);
    void setParameterArguments(const QString &displayText, const QStringList &arguments);
    QStringList parameterArguments() const { return m_parameterArgs; }

    // Whether the video may be encoded in segments side by side (see
    // SegmentedEncode) and the cores this conversion may use. Off unless set.
    void setSegments(const SegmentsChoice &choice, int cores);
    SegmentsChoice segments() const { return m_segmentsChoice; }
    // Which way the conversion goes, once decided: "4 segments, 3 at once"
    // or "One process: <why>"; empty before.
    QString segmentsNote() const { return m_segmentsNote; }
    // Whether the conversion looked at cutting the source (segments not off,
    // the source not known to be too short): then the note is news.
    bool segmentsConsidered() const { return m_segmentsConsidered; }
    // Whether the last conversion's video was encoded in segments.
    bool encodedInSegments() const { return m_inSegments; }
    // The segment encoders of the running conversion, for tests.
    const SegmentedEncode *segmentedEncode() const { return m_segmented; }

    // Starts the conversion; events follow, then finished. Returns false when
    // a job is already running on this object.
    bool StartConversion();
    void StopConversion();
    bool isRunning() const;

    // Suspends the running encoder and lets it go on. While paused the
    // job's clock stands still, so speed and time left count no paused
    // time. Stop ends a paused job as it ends a running one. False when
    // there is no encoder to pause (or to resume) or the system refused.
    bool pause();
    bool resume();
    bool isPaused() const { return m_paused; }

    // Starts a probe of the file; FileSupported follows. A file counts as
    // supported unless the encoder's failure line for it says it does not
    // know its format, or the encoder opened it but lists no picture or
    // sound a decoder can read. A probe that runs past its limit, or an
    // encoder that cannot start, counts as yes: the conversion decides.
    void IsFileSupported(const QString &mediaFile);
    // The tracks the last probe listed (TrackMap.h's text form); empty when
    // the encoder listed none or the probe was cut off.
    QString probedTracks() const { return m_probedTracks; }
    void setProbeTimeout(int ms) { m_probeTimeoutMs = ms; }

    // The command for display: program, -i, input, options, output.
    QString BuildCommandLine() const;
    // The encoder's arguments for a conversion writing to outputPath, with
    // the muxer named when it is given (the preset's own -f or -target,
    // which come later, still win).
    QStringList conversionArguments(const QString &outputPath, const QString &muxer = QString()) const;
    static QStringList probeArguments(const QString &mediaFile);

    // The useful tail of the encoder's console text, for the error message.
    static QString GetErrorDetails(const QString &text);

    DOSOutputs *runner() const { return m_dos; }
    // The path the encoder is writing to while the conversion runs.
    QString temporaryOutputFile() const;
    // Whether the running conversion writes into a file with no name yet
    // (not a hidden temporary).
    bool writesUnnamedFile() const;
    // The file-system calls behind the output's naming (tests play file
    // systems that refuse some of them); null: the system's own.
    void setFileSystem(std::shared_ptr<const ConversionFileSystem> fs) { m_fileSystem = std::move(fs); }
    // A line of the encoder's text longer than this is cut.
    static constexpr int MaxLineLength = 64 * 1024;

    static constexpr int ProbeTimeoutMs = 60000;

    // Speed and time left of the running conversion, from the encoder's
    // progress reports against the job's own clock.
    const EncodeEstimator &estimator() const { return m_estimator; }
    // Wall seconds since the conversion started, pauses left out.
    double elapsedSeconds() const;
    // The speed and time left now (each empty until steady).
    std::optional<double> speed() const { return m_estimator.speed(elapsedSeconds()); }
    std::optional<double> secondsLeft() const { return m_estimator.secondsLeft(elapsedSeconds()); }

    // The one line that says why the last conversion failed, for the first
    // line of the error message and the row's tooltip; empty when it worked.
    QString errorLine() const { return m_errorLine; }
    // The encoder's last error line in its console text: the last line that
    // is neither a report, a stream listing nor the closing "Conversion
    // failed!", the generic "Error initializing output stream" only when
    // nothing more telling comes before it; the "[codec @ 0x…] " tag goes.
    // A line that ends in a storage failure ("No space left on device",
    // "Disk quota exceeded", ...) wins over every later line. Empty when
    // there is none.
    static QString lastErrorLine(const QString &text);
    // The last line of the encoder's text that ends in a storage failure
    // ("<what>: No space left on device", a quota, a file too large, an I/O
    // error), without its tag; empty when there is none. FFmpeg 5 exits 0
    // when only the trailer could not be written, so this decides too.
    static QString storageFailureLine(const QString &text);
    // The error message's text: "Error converting file: <name>" and the
    // plain line; the whole excerpt goes to the message's details. A short
    // one-line excerpt is shown whole and the details stay empty.
    static QString errorMessageText(const QString &fileName, const QString &plainLine);
    static constexpr int MaxErrorLineLength = 300;
    // A one-line excerpt up to this length (paths are long) is shown whole.
    static constexpr int MaxShownExcerptLength = 1000;

Q_SIGNALS:
    void Progress(int iProgress);
    void CurrentStatus(const QString &sStatus);
    // The typed forms of two CurrentStatus texts: the seconds converted while
    // the length is unknown (as the encoder prints them), and the encoder's
    // word that it cannot read the input.
    void SecondsConverted(const QString &seconds);
    void UnknownFormat();
    void finished(CVideoConv::Result result);
    // The job was paused or resumed.
    void pausedChanged(bool paused);
    void FileSupported(bool supported);

private:
    enum class Mode { Idle, Converting, Probing };

    DOSOutputs *ensureRunner();
    void objDOS_ReceiveOutputs(const QString &piece);
    void onRunFinished(const QString &result);
    void finishConversion(const QString &output);
    void finishProbe(const QString &output);
    void failConversion(const QString &details);
    void failLater(const QString &details);
    void endStopped(bool announce);
    void saveOutput();
    void nameOutput(const QString &target, int attempt);
    QString failureDetails(const QString &output) const;
    void handleLine(const QString &line, bool *progressSeen);
    void reportPosition(double seconds, const QString &timeText);
    void removeTemporary();
    void startEncoder(bool join);
    bool startSegments();
    void onSegmentsDone(int outcome);
    void onSegmentsProgress(double seconds);
    void stopSegments();
    void discardSegments();
    QStringList segmentsJoinArguments(const QString &writerPath) const;

    QString m_input;
    QString m_output;
    float m_length = 0;
    QString m_parameters;
    QStringList m_parameterArgs;

    DOSOutputs *m_dos = nullptr;
    Mode m_mode = Mode::Idle;
    std::shared_ptr<PendingOutput> m_pending;
    std::shared_ptr<const ConversionFileSystem> m_fileSystem;
    bool m_naming = false; // a worker is giving m_pending its name
    std::function<QString()> m_nameChooser;
    QString m_finalOutput;
    bool m_stopRequested = false;
    QString m_pendingLine;
    bool m_unknownFormatSeen = false;
    QString m_probeFile;
    QTimer m_probeTimer;
    int m_probeTimeoutMs = ProbeTimeoutMs;
    EncodeEstimator m_estimator;
    QElapsedTimer m_clock;
    ActiveTime m_activeTime; // m_clock's seconds without the pauses
    bool m_paused = false;
    QString m_errorLine;
    bool m_probeTimedOut = false;
    QString m_probedTracks;
    SegmentsChoice m_segmentsChoice{SegmentsChoice::Mode::Off, 0};
    int m_segmentCores = 1;
    SegmentedEncode *m_segmented = nullptr;
    bool m_joining = false; // the encoder joins finished segments
    bool m_inSegments = false;
    bool m_segmentsConsidered = false;
    QString m_segmentsNote;
};
