#pragma once

#include "ProbeProtocol.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

// A few long-lived kestrovid-probe helpers. Each keeps its process across
// files and is sent a few paths ahead (QueueDepth), so that it never waits
// for its owner between files and its answers come in runs. A helper that
// dies, stops answering within the limit (it is then killed) or answers
// something that is not an answer loses only the file it was on: that file
// is reported as unanswered, and the paths sent behind it go to a fresh
// helper. A helper with nothing to do takes over a path waiting behind
// another's, so a slow file holds up no other; the first is told to drop it,
// so that a file that hangs ties up one helper, not two. A well-formed answer for another request than the one awaited
// costs no file the first time: the helper is replaced and its paths sent
// again.
//
// Everything runs on the owner's thread through QProcess signals; nothing
// here waits.
class ProbePool : public QObject
{
    Q_OBJECT
public:
    explicit ProbePool(const QString &program, QObject *parent = nullptr);
    ~ProbePool() override;

    // The helper: $KESTROVID_PROBE, else kestrovid-probe beside the
    // application, else in ../libexec/kestrovid from it. Empty when none.
    static QString findHelper();

    static constexpr int DefaultAnswerLimitMs = 20000;
    // Paths sent to one helper before its first answer comes back.
    static constexpr int QueueDepth = 3;
    // The longest answer line taken from a helper; a longer one fails it.
    static constexpr int MaxAnswerLength = 64 * 1024;

    QString program() const { return m_program; }

    void setSize(int helpers);
    void setAnswerLimit(int milliseconds);

    // Queues a path; answered or failed follows with the id.
    quint64 submit(const QString &path);
    // Forgets a request; a helper already working on it is ended.
    void drop(quint64 id);
    // Forgets every request and ends every busy helper.
    void dropAll();
    // Ends the helpers that have nothing to do (at the end of an add); the
    // next request starts them again.
    void endIdle();
    // Whether the helper proved unable to start (see unavailable()).
    bool isUnavailable() const { return m_unavailable; }
    // Forgets every request and ends every helper; allEnded follows once
    // none of their processes is left (at once when there is none).
    void endAll();
    // Helper processes still running, the ending ones included.
    int liveHelpers() const;
    // How long an idle helper told to quit has before it is killed.
    static constexpr int QuitGraceMs = 2000;

Q_SIGNALS:
    void answered(quint64 id, const probeprotocol::Answer &answer);
    // The helper crashed, hung, answered garbage or could not start.
    void failed(quint64 id);
    // The helper cannot start (missing, not a program, or it ends before
    // its first answer by itself): every path held and every later one
    // fails at once, each with failed(). Said once per pool.
    void unavailable();
    // The last helper process that was ending has ended.
    void allEnded();

private:
    struct Request
    {
        quint64 id;
        QString path;
        bool dropped = false;  // sent, but its answer is not wanted any more
        bool dropSent = false; // and the helper was told so: it may answer "dropped"
        bool resent = false;   // sent again after a helper's stray answer
    };
    struct Helper
    {
        QProcess *process = nullptr;
        QTimer *deadline = nullptr;
        std::deque<Request> sent; // in the order the answers will come; front is in work
        QByteArray pending;
        bool answered = false; // this process has answered at least once
        bool busy() const { return !sent.empty(); }
    };

    void dispatch();
    void rebalance();
    // Starts the helper if need be and writes the request to it.
    bool send(Helper &helper, const Request &request);
    // The answer to a request sent to the helper is not wanted any more;
    // the helper is told, so that it need not read the file.
    void withdraw(Helper &helper, Request &request);
    void start(Helper &helper);
    // Ends the helper; what it still had to answer goes back to the queue's
    // front, in order, unless it was dropped.
    void retire(Helper &helper);
    void onReadable(Helper *helper);
    // The helper failed on the request in work: that one is reported, the
    // rest are sent again.
    void fail(Helper *helper);
    void giveUp();
    void restartDeadline(Helper &helper);

    QString m_program;
    std::vector<std::unique_ptr<Helper>> m_helpers;
    std::deque<Request> m_queue;
    int m_size = 1;
    int m_limitMs = DefaultAnswerLimitMs;
    quint64 m_nextId = 1;
    bool m_unavailable = false;
    int m_ending = 0; // retired processes not yet gone
};
