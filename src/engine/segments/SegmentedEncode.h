#pragma once

#include "SegmentPlan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ConversionFileSystem;
class DOSOutputs;
class PendingOutput;
class QProcess;
namespace segments {
class WorkHold;
}

// The video of one conversion encoded as segments side by side, the sound
// once over the whole file, ready for one join.
//
// It reads the source's key frames (kestrovid-keyframes), decides whether
// the conversion can be cut, and if so works through the segments with a
// pool of encoders whose thread counts together fill the cores given.
// Every piece is written into a hidden work folder beside the output whose
// name is keyed by the source's identity and the exact options; a piece gets
// its name only once complete and synced, so a rerun after a kill encodes
// only what is missing. The owner runs the join (joinArguments) into the
// output's own pending file and calls workDone() once the output is named.
class SegmentedEncode : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Ready, OneProcess, Failed, Stopped };
    Q_ENUM(Outcome)

    struct Setup
    {
        QString source;
        QStringList arguments; // the conversion's options
        QString output;        // the final name: folder, container
        int cores = 1;         // the share of the machine this file may use
        SegmentsChoice choice;
        std::shared_ptr<const ConversionFileSystem> fileSystem; // the pieces' files; null: the system's
    };

    explicit SegmentedEncode(QObject *parent = nullptr);
    ~SegmentedEncode() override; // ends every child; finished pieces stay

    // Starts; done follows from the event loop. A start before the last
    // plan's done came supersedes that plan: its done does not come, its
    // pieces still being named touch nothing of the new one, and the new
    // one opens the work folder only once they have ended.
    void start(const Setup &setup);
    // Ends every encoder at once and removes the work folder; done(Stopped).
    void stop();
    bool isRunning() const { return m_running; }
    // Suspends every child of the plan (the key-frame scan, the encoders)
    // and lets them go on. Meanwhile nothing new starts, and a plan that
    // reaches its end keeps its outcome (the join or the one process would
    // start) until resume. False when the plan is not running.
    bool suspend();
    void resume();
    bool isSuspended() const { return m_suspended; }

    // After done: why the conversion stays one process (OneProcess), or the
    // failed encoder's text (Failed).
    QString reason() const { return m_reason; }
    // After done(Ready): the join's encoder arguments.
    QStringList joinArguments(const QString &writerPath) const;
    // The output has its name: the work folder goes.
    void workDone();

    // What the plan looks like (valid once the key frames are read).
    int segmentCount() const { return int(m_segments.size()); }
    int encoders() const { return m_layout.encoders; }
    int threadsOf(int slot) const; // of the slot's latest segment
    // Segments found finished in the work folder at the start.
    int reusedSegments() const { return m_reused; }
    // Segments encoded by this run.
    int encodedSegments() const { return m_encoded; }
    QString workFolder() const { return m_work; }
    // Media seconds converted over all segments.
    double convertedSeconds() const;
    // The running encoders' process ids, for tests and pause.
    QList<qint64> encoderPids() const;

    // The hidden work folder's name for a source and options in an output
    // folder: ".kestrovid-segments-<key>". Empty when the source cannot be read.
    static QString workFolderName(const QString &source, const QStringList &arguments, const QString &output);
    // Removes work folders in folder that nobody holds and whose source is
    // gone or changed.
    static void removeStaleWork(const QString &folder);

Q_SIGNALS:
    // The source is cut: segmentCount() and encoders() hold.
    void planned();
    void progress(double convertedSeconds);
    // A plan that removes its work folder (all but Ready) gives its outcome
    // once the folder is gone: after the pieces still being named.
    void done(SegmentedEncode::Outcome outcome);

private:
    struct Slot;

    void onIndexRead();
    void plan(const KeyFrameIndex &index);
    bool openWork();
    bool loadOrSavePlan();
    void fillSlots();
    void startSegment(Slot *slot, int segment);
    void onSegmentEnded(Slot *slot);
    void startSound();
    void onSoundEnded();
    // Gives the finished piece its name in the work folder (synced, on a
    // worker), then calls named.
    void nameLater(std::shared_ptr<PendingOutput> pending, const QString &path, const std::function<void()> &named);
    void onOutput(Slot *slot, const QString &piece);
    void finishIfDone();
    void end(Outcome outcome, const QString &reason = QString());
    // Gives the outcome once no piece of the plan is being named any longer.
    void give(Outcome outcome);
    void givePending();
    // Copies of the first picture the first segment begins with (fillsLateStart).
    int firstCopies() const;
    void killAll();
    void removeWork();
    void holdReader(bool held);
    void goOn();
    QString segmentFile(int segment) const;
    QString soundFile() const;

    Setup m_setup;
    bool m_running = false;
    bool m_suspended = false;
    QString m_reason;
    QProcess *m_reader = nullptr;
    bool m_planHeld = false; // the key frames came in while suspended
    std::optional<Outcome> m_held; // reached while suspended: given at resume
    KeyFrameIndex m_index;
    bool m_fillsLateStart = false; // the output gets copies of the first picture before late pictures
    QList<Segment> m_segments;
    QList<bool> m_finished;  // named in the work folder
    QList<bool> m_converted; // encoded, perhaps still being named
    quint64 m_plan = 0;      // which start the namings belong to
    int m_naming = 0;        // this plan's pieces being named
    int m_oldNamings = 0;    // earlier plans' pieces still being named
    std::optional<Outcome> m_pending; // reached, given once m_naming is 0
    int m_next = 0;
    SegmentLayout m_layout;
    QList<Slot *> m_slots;
    std::unique_ptr<Slot> m_sound;
    bool m_soundNeeded = false;
    bool m_soundReady = false;
    bool m_soundRunning = false; // its core is not the segments'

    int m_reused = 0;
    int m_encoded = 0;
    QString m_work;
    QString m_muxer;
    std::shared_ptr<segments::WorkHold> m_hold; // the work folder and its lock, held while in use
};
