#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class DOSOutputs;

// One conversion job: one source, one output, one set of encoder options.
// It runs the encoder through a DOSOutputs runner, turns the encoder's console
// text into Progress and CurrentStatus events and decides at the end whether
// the conversion worked. The encoder writes to a temporary file beside the
// output, which becomes the output only on success: a failed or stopped run
// leaves nothing behind. It also probes whether the encoder can read a file.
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

    // Encoder options placed between input and output. The text is split into
    // arguments with shell-like quoting; setParameterArguments gives them
    // ready-split (the text is then only for display).
    QString Parametrs() const { return m_parameters; }
    void setParametrs(const QString &text);
    void setParameterArguments(const QString &displayText, const QStringList &arguments);
    QStringList parameterArguments() const { return m_parameterArgs; }

    // Starts the conversion; events follow, then finished. Returns false when
    // a job is already running on this object.
    bool StartConversion();
    void StopConversion();
    bool isRunning() const;

    // Starts a probe of the file; FileSupported follows. A file counts as
    // supported unless the encoder says it does not know its format (or the
    // probe runs far too long). An encoder that cannot start counts as yes.
    void IsFileSupported(const QString &mediaFile);

    // The command for display: program, -i, input, options, output.
    QString BuildCommandLine() const;
    // The encoder's arguments for a conversion writing to outputPath.
    QStringList conversionArguments(const QString &outputPath) const;
    static QStringList probeArguments(const QString &mediaFile);

    // The useful tail of the encoder's console text, for the error message.
    static QString GetErrorDetails(const QString &text);
    // Whether the encoder's text says it cannot read the input.
    static bool saysUnknownFormat(const QString &text);

    DOSOutputs *runner() const { return m_dos; }
    // The file the encoder is writing to while the conversion runs.
    QString temporaryOutputFile() const { return m_tempOutput; }

    static constexpr int ProbeTimeoutMs = 60000;

Q_SIGNALS:
    void Progress(int iProgress);
    void CurrentStatus(const QString &sStatus);
    // The typed forms of two CurrentStatus texts: the seconds converted while
    // the length is unknown (as the encoder prints them), and the encoder's
    // word that it cannot read the input.
    void SecondsConverted(const QString &seconds);
    void UnknownFormat();
    void finished(CVideoConv::Result result);
    void FileSupported(bool supported);

private:
    enum class Mode { Idle, Converting, Probing };

    DOSOutputs *ensureRunner();
    void objDOS_ReceiveOutputs(const QString &piece);
    void onRunFinished(const QString &result);
    void finishConversion(const QString &output);
    void finishProbe(const QString &output);
    void failConversion(const QString &details);
    void handleLine(const QString &line, bool *progressSeen);
    void removeTemporary();

    QString m_input;
    QString m_output;
    float m_length = 0;
    QString m_parameters;
    QStringList m_parameterArgs;

    DOSOutputs *m_dos = nullptr;
    Mode m_mode = Mode::Idle;
    QString m_tempOutput;
    QString m_pendingLine;
    bool m_unknownFormatSeen = false;
    QTimer m_probeTimer;
    bool m_probeTimedOut = false;
};
