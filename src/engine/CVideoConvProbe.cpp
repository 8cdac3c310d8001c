// The probe mode: whether the encoder can read a file, judged on its failure line.
#include "CVideoConv.h"

#include "DOSOutputs.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "FailureLine.h"

void CVideoConv::IsFileSupported(const QString &mediaFile)
{
    if (m_mode != Mode::Idle) {
        qWarning("CVideoConv: probe asked while busy");
        return;
    }
    ensureRunner()->setStartFailureShown(true);
    m_mode = Mode::Probing;
    m_probeFile = mediaFile;
    m_probeTimedOut = false;
    m_probeTimer.start(m_probeTimeoutMs);
    m_dos->ExecuteCommand(encoderProgram(), probeArguments(mediaFile));
}

void CVideoConv::finishProbe(const QString &output)
{
    m_probeTimer.stop();
    // A probe cut off at its limit proves nothing against the file.
    const bool supported = m_probeTimedOut || !saysUnknownFormat(output, encoderPath(m_probeFile));
    Q_EMIT FileSupported(supported);
}
