#pragma once

#include "ProbeProtocol.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

// A few long-lived kestrovid-probe helpers, fed one path at a time. Each
// helper keeps its process across files. A helper that dies, stops
// answering within the limit (it is then killed) or answers something that
// is not an answer loses only the file it was on: that file is reported as
// unanswered and the helper starts afresh for the next one.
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

    QString program() const { return m_program; }

    void setSize(int helpers);
    void setAnswerLimit(int milliseconds);

    // Queues a path; answered or failed follows with the id.
    quint64 submit(const QString &path);
    // Forgets a request; the helper working on it is ended.
    void drop(quint64 id);
    // Forgets every request and ends every busy helper.
    void dropAll();
    // Ends the helpers that have nothing to do (at the end of an add); the
    // next request starts them again.
    void endIdle();

Q_SIGNALS:
    void answered(quint64 id, const probeprotocol::Answer &answer);
    // The helper crashed, hung, answered garbage or could not start.
    void failed(quint64 id);

private:
    struct Helper
    {
        QProcess *process = nullptr;
        QTimer *deadline = nullptr;
        quint64 id = 0; // the request in work, 0 when idle
        QByteArray pending;
    };
    struct Request
    {
        quint64 id;
        QString path;
    };

    void dispatch();
    void start(Helper &helper);
    void retire(Helper &helper);
    void onReadable(Helper *helper);
    void fail(Helper *helper);

    QString m_program;
    std::vector<std::unique_ptr<Helper>> m_helpers;
    std::deque<Request> m_queue;
    int m_size = 1;
    int m_limitMs = DefaultAnswerLimitMs;
    quint64 m_nextId = 1;
};
