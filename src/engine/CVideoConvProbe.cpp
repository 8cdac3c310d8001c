// The probe mode: whether the encoder can read a file (its failure line, else
// the tracks it lists) and which tracks it holds.
#include "CVideoConv.h"

#include "DOSOutputs.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "EncoderTracks.h"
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
    m_probedTracks.clear();
    m_probeTimer.start(m_probeTimeoutMs);
    m_dos->ExecuteCommand(encoderProgram(), probeArguments(mediaFile));
}

void CVideoConv::finishProbe(const QString &output)
{
    m_probeTimer.stop();
    // A probe cut off at its limit proves nothing against the file.
    bool supported = m_probeTimedOut || !saysUnknownFormat(output, encoderPath(m_probeFile));
    if (supported && !m_probeTimedOut) {
        // Opened, perhaps at a weak guess (text taken for a transport
        // stream): a file is readable when a picture or sound in it is.
        const EncoderTracks listed = tracksFromEncoderText(output, encoderPath(m_probeFile));
        if (listed.opened) {
            supported = hasDecodableTrack(listed.tracks);
            m_probedTracks = tracksToText(listed.tracks);
        }
    }
    Q_EMIT FileSupported(supported);
}
