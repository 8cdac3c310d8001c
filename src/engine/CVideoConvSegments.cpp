// A conversion whose video is encoded in segments side by side: the plan
// runs first, then one join through the job's own runner and pending output.
#include "CVideoConv.h"

#include "SegmentedEncode.h"

#include <QCoreApplication>

namespace {

// The row's and the command line's note for a file that stays one process.
QString oneProcess(const QString &why)
{
    return QCoreApplication::translate("Segments", "One process: %1").arg(why);
}

} // namespace

void CVideoConv::setSegments(const SegmentsChoice &choice, int cores)
{
    // Kept until startSegments copies both into the plan's setup, so a later change does not reach
    // a plan already started. A core count of 0 or less becomes 1.
    m_segmentsChoice = choice;
    m_segmentCores = qMax(1, cores);
}

// True means the plan has started and onSegmentsDone carries the job on; false means no plan runs
// and m_segmentsNote says why. The flags are reset first because a leftover m_joining would make
// handleLine drop the progress of a plain conversion.
bool CVideoConv::startSegments()
{
    m_joining = false;
    m_inSegments = false;
    m_segmentsConsidered = false;
    if (m_segmentsChoice.mode == SegmentsChoice::Mode::Off) {
        m_segmentsNote = oneProcess(QCoreApplication::translate("Segments", "segments are off"));
        return false;
    }
    // A length the list already knows spares reading the key frames.
    if (m_length > 0 && m_length * 1e6 < segments::MinSourceUs) {
        // m_length is in seconds and the limit in microseconds: 90 s is compared as 90,000,000. An
        // unknown length (0) passes on to the plan.
        m_segmentsNote = oneProcess(QCoreApplication::translate("Segments", "the source is too short"));
        return false;
    }
    m_segmentsNote.clear();
    m_segmentsConsidered = true;
    // Made once and used again by later jobs; connecting again for each job would report
    // everything twice.
    if (!m_segmented) {
        m_segmented = new SegmentedEncode(this);
        connect(m_segmented, &SegmentedEncode::progress, this, &CVideoConv::onSegmentsProgress);
        connect(m_segmented, &SegmentedEncode::planned, this, [this] {
            m_segmentsNote = QCoreApplication::translate("Segments", "%1 segments, %2 at once")
                                 .arg(m_segmented->segmentCount())
                                 .arg(m_segmented->encoders());
            if (m_segmented->reusedSegments() > 0)
                m_segmentsNote += QCoreApplication::translate("Segments", ", %1 kept from before")
                                      .arg(m_segmented->reusedSegments());
        });
        connect(m_segmented, &SegmentedEncode::done, this,
                [this](SegmentedEncode::Outcome outcome) { onSegmentsDone(int(outcome)); });
    }
    SegmentedEncode::Setup setup;
    setup.source = m_input;
    setup.arguments = m_parameterArgs;
    setup.output = m_output;
    setup.cores = m_segmentCores;
    setup.choice = m_segmentsChoice;
    setup.fileSystem = m_fileSystem;
    m_segmented->start(setup);
    return true;
}

void CVideoConv::onSegmentsProgress(double seconds)
{
    if (m_mode != Mode::Converting)
        return;
    m_estimator.addSample(elapsedSeconds(), seconds);
    // Two decimals and no colon, so with no known length reportPosition shows the text as it is:
    // 12.5 gives "12.50".
    reportPosition(seconds, QString::number(seconds, 'f', 2));
}

void CVideoConv::onSegmentsDone(int outcome)
{
    // failConversion sets the mode to Idle, so an outcome that comes after it cannot end the job
    // twice.
    if (m_mode != Mode::Converting)
        return;
    switch (SegmentedEncode::Outcome(outcome)) {
    case SegmentedEncode::Outcome::Stopped:
        endStopped(true);
        return;
    case SegmentedEncode::Outcome::Failed:
        // A stop that was asked for outranks the failure, so no error box appears.
        if (m_stopRequested)
            endStopped(true);
        else
            failConversion(failureDetails(m_segmented->reason()));
        return;
    case SegmentedEncode::Outcome::OneProcess:
        m_segmentsNote = oneProcess(m_segmented->reason());
        break;
    case SegmentedEncode::Outcome::Ready:
        m_inSegments = true;
        break;
    }
    // The stop may have come while the plan was finishing: no encoder may start after it.
    if (m_stopRequested) {
        endStopped(true);
        return;
    }
    // True only for Ready, when there are segments to join; OneProcess passes false.
    startEncoder(SegmentedEncode::Outcome(outcome) == SegmentedEncode::Outcome::Ready);
}

void CVideoConv::stopSegments()
{
    if (m_segmented && m_segmented->isRunning())
        m_segmented->stop();
}

void CVideoConv::discardSegments()
{
    // Cleared even when no plan was ever made, as failConversion calls this for every failed job.
    m_joining = false;
    if (m_segmented)
        m_segmented->workDone();
}

QStringList CVideoConv::segmentsJoinArguments(const QString &writerPath) const
{
    return m_segmented ? m_segmented->joinArguments(writerPath) : QStringList();
}
