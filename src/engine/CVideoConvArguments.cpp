// The encoder's arguments of a conversion and of a probe, and the command shown for them.
#include "CVideoConv.h"

#include "Encoder.h"
#include "EncoderArguments.h"

void CVideoConv::setParametrs(const QString &text)
{
    m_parameters = text;
    m_parameterArgs = splitArguments(text);
}

void CVideoConv::setParameterArguments(const QString &displayText, const QStringList &arguments)
{
    m_parameters = displayText;
    m_parameterArgs = arguments;
}

QStringList CVideoConv::conversionArguments(const QString &outputPath, const QString &muxer) const
{
    // -y: the encoder writes over the file made for it; the user's files are
    // protected by the naming at the end, not by the encoder.
    QStringList args{QStringLiteral("-i"), encoderPath(m_input)};
    if (!muxer.isEmpty())
        args << QStringLiteral("-f") << muxer;
    // A /proc path goes as it is: it names our descriptor, not a file.
    const QString output = outputPath.startsWith(QLatin1String("/proc/")) ? outputPath : encoderPath(outputPath);
    return args + m_parameterArgs + QStringList{QStringLiteral("-y"), output};
}

QStringList CVideoConv::probeArguments(const QString &mediaFile)
{
    return {QStringLiteral("-i"), encoderPath(mediaFile)};
}

QString CVideoConv::BuildCommandLine() const
{
    return encoderProgram() + QStringLiteral(" -i \"") + m_input + QStringLiteral("\" ") + m_parameters
           + QStringLiteral(" \"") + m_output + QLatin1Char('"');
}
