// Runs a segmented encode: the key-frame scan, a pool of segment encoders, the
// sound once over the whole file, the join and the naming of the output.
#include "SegmentedEncode.h"

#include "ChildLifetime.h"
#include "ConversionFiles.h"
#include "DOSOutputs.h"
#include "DataPaths.h"
#include "EncodeProgress.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "MuxerName.h"
#include "NamingWorker.h"
#include "ProcessSuspension.h"
#include "SegmentWorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

const QRegularExpression &lineBreaks()
{
    static const QRegularExpression re(QStringLiteral("[\r\n]"));
    return re;
}

// The frame count of the encoder's last progress report.
qint64 lastFrameCount(const QString &text)
{
    const QStringList lines = text.split(lineBreaks(), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const std::optional<EncoderStats> stats = parseEncoderStats(*it);
        if (stats && stats->frame)
            return *stats->frame;
    }
    return -1;
}

} // namespace

struct SegmentedEncode::Slot
{
    DOSOutputs *runner = nullptr;
    std::shared_ptr<PendingOutput> pending;
    int segment = -1; // -1: idle
    int threads = 1;
    double position = 0;
    QString rest;
};

SegmentedEncode::SegmentedEncode(QObject *parent)
    : QObject(parent)
{
}

SegmentedEncode::~SegmentedEncode()
{
    killAll();
    qDeleteAll(m_slots);
    // The work stays (a stopped plan's goes); pieces still being named hold
    // it, with its lock, until they have their names.
    m_hold.reset();
}

int SegmentedEncode::threadsOf(int slot) const
{
    return slot >= 0 && slot < m_slots.size() ? m_slots.at(slot)->threads : 0;
}

QList<qint64> SegmentedEncode::encoderPids() const
{
    QList<qint64> pids;
    auto add = [&pids](const Slot *s) {
        if (!s || !s->runner)
            return;
        for (const QProcess *p : s->runner->findChildren<QProcess *>()) {
            if (p->state() != QProcess::NotRunning)
                pids << p->processId();
        }
    };
    for (const Slot *s : m_slots)
        add(s);
    add(m_sound.get());
    return pids;
}

double SegmentedEncode::convertedSeconds() const
{
    double done = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_converted.value(i))
            done += m_segments.at(i).seconds();
    }
    for (const Slot *s : m_slots) {
        if (s->segment >= 0)
            done += qBound(0.0, s->position, m_segments.at(s->segment).seconds());
    }
    return done;
}

void SegmentedEncode::start(const Setup &setup)
{
    // An earlier plan's pieces still being named are counted apart from
    // now on, and its outcome not given yet does not come.
    killAll();
    qDeleteAll(m_slots);
    m_slots.clear();
    m_oldNamings += m_naming;
    m_naming = 0;
    ++m_plan;
    m_pending.reset();
    m_hold.reset(); // a plan ended Ready but not joined keeps its work
    m_work.clear();
    m_suspended = false;
    m_planHeld = false;
    m_held.reset();
    m_setup = setup;
    m_running = true;
    m_reason.clear();
    m_segments.clear();
    m_finished.clear();
    m_next = 0;
    m_reused = 0;
    m_encoded = 0;
    m_soundReady = false;
    m_soundRunning = false;
    m_layout = SegmentLayout();

    auto later = [this](const QString &reason) {
        QMetaObject::invokeMethod(this, [this, reason] { end(Outcome::OneProcess, reason); }, Qt::QueuedConnection);
    };
    if (setup.choice.mode == SegmentsChoice::Mode::Off)
        return later(QCoreApplication::translate("Segments", "segments are off"));
    const QString blocker = segments::optionsBlocker(setup.arguments, -1);
    if (!blocker.isEmpty())
        return later(blocker);
    const EncoderFamily family = segments::familyOf(segments::videoCodec(setup.arguments));
    if (segments::layoutFor(family, setup.cores, setup.choice).encoders < 2)
        return later(QCoreApplication::translate("Segments", "one encoder uses the cores well"));
    m_muxer = muxerForFileName(QFileInfo(setup.output).fileName());
    if (m_muxer.isEmpty())
        return later(QCoreApplication::translate("Segments", "the output's container is not known"));

    m_reader = new QProcess(this);
    m_reader->setStandardInputFile(QProcess::nullDevice());
    m_reader->setProcessChannelMode(QProcess::SeparateChannels);
    bindChildLifetime(m_reader);
    connect(m_reader, &QProcess::finished, this, &SegmentedEncode::onIndexRead);
    connect(m_reader, &QProcess::started, this, [this] {
        if (m_suspended) // paused while it was starting
            holdReader(true);
    });
    connect(m_reader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onIndexRead();
    });
    QProcess *reader = m_reader; // still there after a failed start (deleted later)
    // The encoder's form of the path: con.mkv, long paths and names that are
    // not UTF-8 reach the helper as they reach the encoder.
    reader->start(datapaths::helperProgram(QStringLiteral("kestrovid-keyframes")), {encoderPath(setup.source)});
    childStarted(reader);
}

void SegmentedEncode::onIndexRead()
{
    if (!m_reader)
        return;
    QProcess *reader = m_reader;
    m_reader = nullptr;
    reader->disconnect(this);
    const KeyFrameIndex index = KeyFrameIndex::parse(reader->readAllStandardOutput());
    reader->deleteLater();
    if (!m_running)
        return;
    if (m_suspended) {
        // It ended as the pause came: planning starts encoders, so it waits.
        m_index = index;
        m_planHeld = true;
        return;
    }
    plan(index);
}

void SegmentedEncode::plan(const KeyFrameIndex &index)
{
    m_index = index;
    if (m_oldNamings > 0) {
        // An earlier plan's pieces are still being named: its work folder
        // (perhaps this one) is let go of once they end.
        m_planHeld = true;
        return;
    }
    QString blocker = segments::sourceBlocker(index, QFileInfo(m_setup.output).fileName());
    if (blocker.isEmpty())
        blocker = segments::optionsBlocker(m_setup.arguments, index.frameRate);
    if (!blocker.isEmpty())
        return end(Outcome::OneProcess, blocker);
    const EncoderFamily family = segments::familyOf(segments::videoCodec(m_setup.arguments));
    m_layout = segments::layoutFor(family, m_setup.cores, m_setup.choice);
    if (index.endUs < segments::MinSourceUs)
        return end(Outcome::OneProcess, QCoreApplication::translate("Segments", "the source is too short"));
    // Spread: cut for twice the encoders, so that a short source gives
    // more segments than cores and all of them run at once.
    const bool spread = segments::spreadsOverCores(family, m_setup.cores, m_setup.choice);
    m_segments = segments::cutSegments(
        index, segments::targetLengthUs(index.endUs, m_layout.encoders * (spread ? 2 : 1)));
    if (m_segments.size() < 2)
        return end(Outcome::OneProcess, QCoreApplication::translate("Segments", "the source has too few key frames"));
    // Pictures that start after the sound: where one process fills the time
    // before them with copies of the first, the first segment does the same.
    m_fillsLateStart = segments::fillsLateStart(QFileInfo(m_setup.output).fileName());
    if (!openWork())
        return end(Outcome::OneProcess, QCoreApplication::translate("Segments", "another conversion of this file is running"));
    if (!loadOrSavePlan())
        return end(Outcome::OneProcess, QCoreApplication::translate("Segments", "the work folder cannot be written"));

    m_finished = QList<bool>(m_segments.size(), false);
    for (int i = 0; i < m_segments.size(); ++i) {
        if (QFileInfo(segmentFile(i)).isFile()) {
            m_finished[i] = true;
            ++m_reused;
        }
    }
    m_converted = m_finished;
    // The pool never has more encoders than segments to do; the cores are
    // shared out among those that run.
    const int todo = int(m_segments.size()) - m_reused;
    const int encoders = segments::encodersAtOnce(m_layout, todo, spread);
    const int cores = qMax(1, m_setup.cores);
    m_layout.encoders = encoders;
    m_layout.threads = segments::slotThreads(family, cores, encoders, false);
    for (int i = 0; i < encoders; ++i)
        m_slots << new Slot;
    Q_EMIT planned();
    if (!m_running)
        return;
    m_soundNeeded = index.otherStreams > 0 && !m_setup.arguments.contains(QStringLiteral("-an"));
    m_soundReady = !m_soundNeeded || QFileInfo(soundFile()).isFile();
    if (!m_soundReady)
        startSound(); // first, so the first segments leave it its core
    if (!m_running)
        return;
    fillSlots();
    finishIfDone();
}

bool SegmentedEncode::suspend()
{
    if (!m_running || m_suspended)
        return false;
    m_suspended = true;
    if (m_reader)
        holdReader(true); // a long file's scan takes a while
    for (Slot *slot : std::as_const(m_slots))
        if (slot->runner && slot->runner->isRunning())
            slot->runner->suspend();
    if (m_sound && m_sound->runner && m_sound->runner->isRunning())
        m_sound->runner->suspend();
    return true;
}

void SegmentedEncode::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    if (m_reader)
        holdReader(false);
    for (Slot *slot : std::as_const(m_slots))
        if (slot->runner && slot->runner->isSuspended())
            slot->runner->resume();
    if (m_sound && m_sound->runner && m_sound->runner->isSuspended())
        m_sound->runner->resume();
    // What waited for the pause goes on from the event loop, so the owner's
    // resume has returned before the join or the one process starts.
    if (m_running)
        QMetaObject::invokeMethod(this, [this] { goOn(); }, Qt::QueuedConnection);
}

void SegmentedEncode::goOn()
{
    if (!m_running || m_suspended)
        return; // ended, or paused again meanwhile
    if (m_held) {
        const Outcome outcome = *m_held;
        m_held.reset();
        m_running = false;
        give(outcome);
        return;
    }
    if (m_planHeld) {
        m_planHeld = false;
        plan(m_index);
        return;
    }
    fillSlots(); // what ended just before the pause gets its next segment
}

void SegmentedEncode::holdReader(bool held)
{
    if (m_reader->state() != QProcess::Running)
        return; // still starting: held once it runs
    const qint64 pid = m_reader->processId();
    holdChildGroup(pid, held);
    if (held ? !processsuspension::suspend(pid) : !processsuspension::resume(pid))
        holdChildGroup(pid, false);
}

void SegmentedEncode::fillSlots()
{
    if (m_suspended)
        return; // paused: the next segments wait
    for (Slot *slot : std::as_const(m_slots)) {
        if (slot->segment >= 0)
            continue;
        while (m_next < m_segments.size() && m_finished.at(m_next))
            ++m_next;
        if (m_next >= m_segments.size())
            return;
        startSegment(slot, m_next++);
        if (!m_running)
            return;
    }
}

void SegmentedEncode::startSegment(Slot *slot, int segment)
{
    slot->segment = segment;
    slot->position = 0;
    slot->rest.clear();
    slot->pending = std::make_shared<PendingOutput>(m_setup.fileSystem);
    QString reason;
    if (!slot->pending->create(segmentFile(segment), true, &reason)) {
        slot->segment = -1;
        return end(Outcome::Failed, QCoreApplication::translate("Messages", "Cannot write into the folder %1: %2")
                                        .arg(QDir::toNativeSeparators(m_work), reason));
    }
    if (!slot->runner) {
        slot->runner = new DOSOutputs(this);
        connect(slot->runner, &DOSOutputs::ReceiveOutputs, this, [this, slot](const QString &piece) { onOutput(slot, piece); });
        connect(slot->runner, &DOSOutputs::finished, this, [this, slot] { onSegmentEnded(slot); });
    }
    const EncoderFamily family = segments::familyOf(segments::videoCodec(m_setup.arguments));
    slot->threads = segments::slotThreads(family, qMax(1, m_setup.cores), int(m_slots.size()), m_soundRunning);
    // The encoder writes into the inherited file through its own /dev/fd.
    slot->runner->setInheritedDescriptor(slot->pending->descriptor());
    slot->runner->ExecuteCommand(encoderProgram(),
                                 segments::segmentArguments(m_setup.source, m_setup.arguments, m_segments.at(segment),
                                                            segment == m_segments.size() - 1, family, slot->threads, slot->pending->writerPath(),
                                                            m_index.stream, segment == 0 ? firstCopies() : 0));
}

void SegmentedEncode::onOutput(Slot *slot, const QString &piece)
{
    if (slot->segment < 0)
        return;
    QStringList lines = (slot->rest + piece).split(lineBreaks());
    slot->rest = lines.takeLast();
    bool moved = false;
    for (const QString &line : std::as_const(lines)) {
        const std::optional<EncoderStats> stats = parseEncoderStats(line);
        if (stats && stats->position && *stats->position > slot->position) {
            slot->position = *stats->position;
            moved = true;
        }
    }
    if (moved)
        Q_EMIT progress(convertedSeconds());
}

void SegmentedEncode::onSegmentEnded(Slot *slot)
{
    const int segment = slot->segment;
    if (!m_running || segment < 0)
        return;
    DOSOutputs *runner = slot->runner;
    if (runner->outcome() != DOSOutputs::Outcome::Normal || runner->exitCode() != 0) {
        const QString text = runner->Outputs();
        slot->segment = -1;
        return end(Outcome::Failed, text.isEmpty() ? QCoreApplication::translate("Messages", "File or command not found") : text);
    }
    // Every source picture of the segment, once: anything else means the
    // source cannot be cut here, and one process does it right.
    const qint64 frames = lastFrameCount(runner->Outputs());
    // A first segment filling a late start has copies of its first picture
    // before it, as many as the time holds (rounded as the encoder rounds).
    const qint64 expected = m_segments.at(segment).frames + (segment == 0 ? firstCopies() : 0);
    if (frames != expected) {
        slot->segment = -1;
        return end(Outcome::OneProcess, QCoreApplication::translate("Segments", "a segment's pictures did not match the source (%1 of %2)")
                                            .arg(frames)
                                            .arg(expected));
    }
    QFile::remove(segmentFile(segment)); // a leftover of a damaged plan
    m_converted[segment] = true;
    slot->segment = -1;
    nameLater(std::move(slot->pending), segmentFile(segment), [this, segment] {
        m_finished[segment] = true;
        ++m_encoded;
        finishIfDone();
    });
    Q_EMIT progress(convertedSeconds());
    fillSlots();
}

void SegmentedEncode::nameLater(std::shared_ptr<PendingOutput> pending, const QString &path,
                                const std::function<void()> &named)
{
    ++m_naming;
    // The worker holds the work folder until the piece has its name.
    nameOnWorker(this, std::move(pending), QFileInfo(path).fileName(),
                 [this, plan = m_plan, path, named](PendingOutput::Naming naming, const QString &reason) {
        if (plan != m_plan) {
            // An earlier plan's piece: that plan's folder is let go of by now.
            if (--m_oldNamings == 0 && m_planHeld)
                goOn();
            return;
        }
        --m_naming;
        if (!m_running || m_held)
            return givePending();
        if (naming != PendingOutput::Naming::Saved)
            return end(Outcome::Failed, QCoreApplication::translate("Segments", "The piece %1 could not be saved: %2")
                                            .arg(QDir::toNativeSeparators(path), reason));
        named();
    }, m_hold);
}

void SegmentedEncode::startSound()
{
    m_sound = std::make_unique<Slot>();
    m_sound->pending = std::make_shared<PendingOutput>(m_setup.fileSystem);
    QString reason;
    if (!m_sound->pending->create(soundFile(), true, &reason))
        return end(Outcome::Failed, QCoreApplication::translate("Messages", "Cannot write into the folder %1: %2")
                                        .arg(QDir::toNativeSeparators(m_work), reason));
    m_sound->runner = new DOSOutputs(this);
    connect(m_sound->runner, &DOSOutputs::finished, this, &SegmentedEncode::onSoundEnded);
    m_soundRunning = true;
    m_sound->runner->setInheritedDescriptor(m_sound->pending->descriptor());
    m_sound->runner->ExecuteCommand(encoderProgram(),
                                    segments::soundArguments(m_setup.source, m_setup.arguments, m_muxer,
                                                             m_sound->pending->writerPath()));
}

void SegmentedEncode::onSoundEnded()
{
    if (!m_running || !m_sound)
        return;
    m_soundRunning = false;
    DOSOutputs *runner = m_sound->runner;
    if (runner->outcome() != DOSOutputs::Outcome::Normal || runner->exitCode() != 0) {
        const QString text = runner->Outputs();
        return end(Outcome::Failed, text.isEmpty() ? QCoreApplication::translate("Messages", "File or command not found") : text);
    }
    nameLater(std::move(m_sound->pending), soundFile(), [this] {
        m_soundReady = true;
        finishIfDone();
    });
}

void SegmentedEncode::finishIfDone()
{
    if (!m_running || !m_soundReady || m_finished.contains(false) || m_naming > 0)
        return;
    QStringList names;
    for (int i = 0; i < m_segments.size(); ++i)
        names << QFileInfo(segmentFile(i)).fileName();
    // A first segment with copies before its pictures lasts as long as its
    // frames at the constant rate, where the next one starts in one process.
    const qint64 firstLengthUs =
        m_fillsLateStart ? qint64(std::llround((firstCopies() + m_segments.first().frames) * 1e6 / m_index.frameRate))
                         : -1;
    QSaveFile list(QDir(m_work).filePath(QStringLiteral("list.ffconcat")));
    if (!list.open(QIODevice::WriteOnly) || list.write(segments::concatList(m_segments, names, firstLengthUs)) < 0 || !list.commit())
        return end(Outcome::Failed, QCoreApplication::translate("Segments", "The segment list could not be written in %1")
                                        .arg(QDir::toNativeSeparators(m_work)));
    end(Outcome::Ready);
}

int SegmentedEncode::firstCopies() const
{
    return m_fillsLateStart ? segments::leadingCopies(m_segments.first().startUs, m_index.frameRate) : 0;
}

QStringList SegmentedEncode::joinArguments(const QString &writerPath) const
{
    return segments::joinArguments(QDir(m_work).filePath(QStringLiteral("list.ffconcat")),
                                   m_soundNeeded ? soundFile() : QString(), m_setup.arguments, m_muxer, writerPath,
                                   m_segments.isEmpty() || m_fillsLateStart ? 0 : m_segments.first().startUs);
}

void SegmentedEncode::stop()
{
    if (!m_running)
        return;
    killAll();
    removeWork();
    m_running = false;
    m_held.reset();
    m_pending = Outcome::Stopped;
    QMetaObject::invokeMethod(this, [this, plan = m_plan] {
        if (plan == m_plan)
            givePending();
    }, Qt::QueuedConnection);
}

void SegmentedEncode::workDone()
{
    removeWork();
}

void SegmentedEncode::end(Outcome outcome, const QString &reason)
{
    if (!m_running || m_held)
        return;
    m_reason = reason;
    killAll();
    // A failed or refused plan leaves nothing; a ready one keeps its pieces
    // for the join.
    if (outcome != Outcome::Ready)
        removeWork();
    if (m_suspended && outcome != Outcome::Failed) {
        // Paused: the join or the one process waits for resume (a stop
        // still ends it).
        m_held = outcome;
        return;
    }
    m_running = false;
    give(outcome);
}

void SegmentedEncode::give(Outcome outcome)
{
    m_pending = outcome;
    givePending();
}

void SegmentedEncode::givePending()
{
    if (!m_pending || m_naming > 0)
        return; // the last naming gives it
    const Outcome outcome = *m_pending;
    m_pending.reset();
    Q_EMIT done(outcome);
}

void SegmentedEncode::killAll()
{
    if (m_reader) {
        // Reaped from the event loop, so nobody waits here.
        QProcess *reader = m_reader;
        m_reader = nullptr;
        reader->disconnect(this);
        if (reader->state() == QProcess::NotRunning) {
            reader->deleteLater();
        } else {
            killChildGroup(reader); // a suspended one too
            reader->setParent(QCoreApplication::instance());
            connect(reader, &QProcess::finished, reader, &QObject::deleteLater);
        }
    }
    for (Slot *s : std::as_const(m_slots)) {
        if (s->runner) {
            s->runner->disconnect(this);
            s->runner->CleanUp();
            s->runner->deleteLater();
            s->runner = nullptr;
        }
        s->pending.reset();
        s->segment = -1;
    }
    if (m_sound) {
        if (m_sound->runner) {
            m_sound->runner->disconnect(this);
            m_sound->runner->CleanUp();
            m_sound->runner->deleteLater();
        }
        m_sound.reset();
        m_soundRunning = false;
    }
}
