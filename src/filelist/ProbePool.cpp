// Keeps a few kestrovid-probe helpers and sends them the paths to read.
#include "ProbePool.h"

#include "ChildLifetime.h"
#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

ProbePool::ProbePool(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
}

ProbePool::~ProbePool()
{
    for (auto &helper : m_helpers)
        retire(*helper);
}

QString ProbePool::findHelper()
{
    const QString fromEnv = qEnvironmentVariable("KESTROVID_PROBE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo info(datapaths::helperProgram(QStringLiteral("kestrovid-probe")));
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

void ProbePool::setSize(int helpers)
{
    m_size = std::max(1, helpers);
    dispatch();
}

void ProbePool::setAnswerLimit(int milliseconds)
{
    m_limitMs = std::max(1, milliseconds);
}

quint64 ProbePool::submit(const QString &path)
{
    const quint64 id = m_nextId++;
    if (m_unavailable) {
        QMetaObject::invokeMethod(this, [this, id] { Q_EMIT failed(id); }, Qt::QueuedConnection);
        return id;
    }
    m_queue.push_back({id, path});
    dispatch();
    return id;
}

void ProbePool::drop(quint64 id)
{
    const auto queued = std::find_if(m_queue.begin(), m_queue.end(), [id](const Request &r) { return r.id == id; });
    if (queued != m_queue.end()) {
        m_queue.erase(queued);
        return;
    }
    for (auto &helper : m_helpers) {
        auto &sent = helper->sent;
        const auto it =
            std::find_if(sent.begin(), sent.end(), [id](const Request &r) { return r.id == id && !r.dropped; });
        if (it == sent.end())
            continue;
        if (it != sent.begin()) {
            withdraw(*helper, *it); // its answer, if one comes, is passed over
            return;
        }
        // The helper may be stuck on it: it is ended, and the paths behind
        // it go to another.
        sent.pop_front();
        retire(*helper);
        dispatch();
        return;
    }
}

void ProbePool::dropAll()
{
    m_queue.clear();
    for (auto &helper : m_helpers) {
        if (helper->busy()) {
            helper->sent.clear();
            retire(*helper);
        }
    }
}

void ProbePool::endIdle()
{
    for (auto &helper : m_helpers) {
        if (!helper->busy())
            retire(*helper);
    }
}

void ProbePool::dispatch()
{
    while (!m_queue.empty()) {
        // The helper with the fewest paths to answer; a new one while there
        // is room and every running one has work.
        Helper *target = nullptr;
        for (auto &helper : m_helpers) {
            if (!target || helper->sent.size() < target->sent.size())
                target = helper.get();
        }
        if ((!target || target->busy()) && int(m_helpers.size()) < m_size) {
            m_helpers.push_back(std::make_unique<Helper>());
            target = m_helpers.back().get();
        }
        if (!target || int(target->sent.size()) >= QueueDepth)
            return;
        if (!send(*target, m_queue.front()))
            return;
        m_queue.pop_front();
    }
    rebalance();
}

bool ProbePool::send(Helper &helper, const Request &request)
{
    if (!helper.process)
        start(helper);
    if (!helper.process)
        return false;
    const bool first = !helper.busy();
    helper.sent.push_back(request);
    helper.process->write(probeprotocol::requestLine(request.id, request.path));
    if (first) {
        helper.pending.clear();
        restartDeadline(helper);
    }
    return true;
}

void ProbePool::withdraw(Helper &helper, Request &request)
{
    request.dropped = true;
    if (!helper.process || request.dropSent)
        return;
    request.dropSent = true;
    helper.process->write(probeprotocol::dropLine(request.id));
}

void ProbePool::rebalance()
{
    // With nothing queued, a helper out of work takes the last path sent to
    // the one with the most waiting, so that a slow file holds back no
    // other. The first helper is told to drop that path; should it have
    // started on it all the same, its answer is passed over.
    for (;;) {
        Helper *idle = nullptr;
        Helper *busiest = nullptr;
        int most = 0;
        for (auto &helper : m_helpers) {
            if (!helper->busy()) {
                if (!idle)
                    idle = helper.get();
                continue;
            }
            int waiting = 0;
            for (size_t i = 1; i < helper->sent.size(); ++i)
                waiting += helper->sent[i].dropped ? 0 : 1;
            if (waiting > most) {
                most = waiting;
                busiest = helper.get();
            }
        }
        if (!idle || !busiest)
            return;
        auto taken = std::find_if(busiest->sent.rbegin(), busiest->sent.rend() - 1,
                                  [](const Request &r) { return !r.dropped; });
        if (!send(*idle, *taken))
            return;
        withdraw(*busiest, *taken);
    }
}

void ProbePool::start(Helper &helper)
{
    auto *process = new QProcess(this);
    helper.process = process;
    helper.answered = false;
    if (!helper.deadline) {
        helper.deadline = new QTimer(this);
        helper.deadline->setSingleShot(true);
        connect(helper.deadline, &QTimer::timeout, this, [this, h = &helper] {
            if (h->busy())
                fail(h); // hung: killed, the file gets the encoder probe
        });
    }
    process->setProgram(m_program);
    process->setStandardErrorFile(QProcess::nullDevice());
    // The helper never outlives the program, however the program ends.
    bindChildLifetime(process);
    Helper *h = &helper;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, h] { onReadable(h); });
    connect(process, &QProcess::finished, this, [this, h, process](int, QProcess::ExitStatus status) {
        if (h->process != process)
            return;
        // Ended by itself before any answer (not killed by a file it read):
        // it cannot work here at all.
        if (status == QProcess::NormalExit && !h->answered && h->busy())
            giveUp();
        else if (h->busy())
            fail(h);
        else
            retire(*h);
    });
    // Windows tells of a failed start inside start(), that is inside the
    // caller's submit(), before it holds the id it is failed with: taken
    // from the event loop, as elsewhere.
    connect(
        process, &QProcess::errorOccurred, this,
        [this, h, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && h->process == process)
                giveUp();
        },
        Qt::QueuedConnection);
    process->start(QIODevice::ReadWrite);
    childStarted(process);
}

void ProbePool::retire(Helper &helper)
{
    if (helper.deadline)
        helper.deadline->stop();
    const bool idle = !helper.busy();
    for (auto it = helper.sent.rbegin(); it != helper.sent.rend(); ++it) {
        if (!it->dropped)
            m_queue.push_front(*it);
    }
    helper.sent.clear();
    helper.pending.clear();
    QProcess *process = helper.process;
    helper.process = nullptr;
    if (!process)
        return;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Reaped when it is gone, even after the pool. An idle helper is told
    // to quit (the end of its input) and gets a moment to do so; a busy one
    // may be stuck and is killed.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    ++m_ending;
    connect(process, &QProcess::finished, this, [this] {
        if (--m_ending == 0 && liveHelpers() == 0)
            Q_EMIT allEnded();
    });
    if (idle) {
        process->closeWriteChannel();
        QTimer::singleShot(QuitGraceMs, process, [process] { killChildGroup(process); });
    } else {
        killChildGroup(process);
    }
}

int ProbePool::liveHelpers() const
{
    int live = m_ending;
    for (const auto &helper : m_helpers)
        live += helper->process ? 1 : 0;
    return live;
}

void ProbePool::endAll()
{
    dropAll();
    endIdle();
    if (liveHelpers() == 0)
        QMetaObject::invokeMethod(this, &ProbePool::allEnded, Qt::QueuedConnection);
}

void ProbePool::restartDeadline(Helper &helper)
{
    // The limit counts from the moment the helper can start on the path in
    // work: when it was sent, or when the answer before it came.
    if (helper.busy())
        helper.deadline->start(m_limitMs);
    else
        helper.deadline->stop();
}

void ProbePool::onReadable(Helper *helper)
{
    QProcess *process = helper->process;
    if (!process)
        return;
    helper->pending += process->readAllStandardOutput();
    for (;;) {
        const int end = helper->pending.indexOf('\n');
        if (end < 0 && helper->pending.size() > MaxAnswerLength) {
            // No answer is that long: a helper gone wrong, not kept waiting
            // for a line that may never end.
            if (helper->busy())
                fail(helper);
            else
                retire(*helper);
            return;
        }
        if (end < 0)
            return;
        const QByteArray line = helper->pending.left(end);
        helper->pending.remove(0, end + 1);
        quint64 id = 0;
        probeprotocol::Answer answer;
        // "dropped": the helper took a drop in time and never read the file.
        const bool skipped = probeprotocol::parseDropped(line, &id);
        const bool wellFormed = skipped || probeprotocol::parseAnswer(line, &id, &answer);
        if (!helper->busy()) {
            retire(*helper); // an answer nobody asked for: its state is unknown
            return;
        }
        if (!wellFormed) {
            fail(helper);
            return;
        }
        if (id != helper->sent.front().id || (skipped && !helper->sent.front().dropSent)) {
            // An answer for another request (a repeat, or a path it never
            // got): the helper is replaced and its paths sent again, once;
            // the second time the path in work pays for it.
            if (helper->sent.front().resent) {
                fail(helper);
                return;
            }
            for (Request &r : helper->sent)
                r.resent = true;
            retire(*helper);
            dispatch();
            return;
        }
        const Request done = helper->sent.front();
        helper->sent.pop_front();
        helper->answered = true;
        restartDeadline(*helper);
        dispatch();
        if (!done.dropped && !skipped)
            Q_EMIT answered(done.id, answer);
        if (helper->process != process)
            return; // the answer's receiver changed the pool
    }
}

void ProbePool::giveUp()
{
    // Every path the pool holds is failed at once, and so is every later
    // one: the owner measures them without a helper.
    if (m_unavailable)
        return;
    m_unavailable = true;
    std::vector<quint64> lost;
    for (auto &helper : m_helpers) {
        for (const Request &r : helper->sent)
            if (!r.dropped)
                lost.push_back(r.id);
        helper->sent.clear();
        retire(*helper);
    }
    for (const Request &r : m_queue)
        lost.push_back(r.id);
    m_queue.clear();
    Q_EMIT unavailable();
    for (const quint64 id : lost)
        Q_EMIT failed(id);
}

void ProbePool::fail(Helper *helper)
{
    const Request lost = helper->sent.front();
    helper->sent.pop_front();
    retire(*helper);
    dispatch();
    if (!lost.dropped)
        Q_EMIT failed(lost.id);
}
