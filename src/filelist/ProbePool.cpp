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
        if (helper->id == id) {
            retire(*helper);
            dispatch();
            return;
        }
    }
}

void ProbePool::dropAll()
{
    m_queue.clear();
    for (auto &helper : m_helpers) {
        if (helper->id != 0)
            retire(*helper);
    }
}

void ProbePool::endIdle()
{
    for (auto &helper : m_helpers) {
        if (helper->id == 0)
            retire(*helper);
    }
}

void ProbePool::dispatch()
{
    while (!m_queue.empty()) {
        Helper *idle = nullptr;
        for (auto &helper : m_helpers) {
            if (helper->id == 0) {
                idle = helper.get();
                break;
            }
        }
        if (!idle) {
            if (int(m_helpers.size()) >= m_size)
                return;
            m_helpers.push_back(std::make_unique<Helper>());
            idle = m_helpers.back().get();
        }
        const Request request = m_queue.front();
        m_queue.pop_front();
        if (!idle->process)
            start(*idle);
        idle->id = request.id;
        idle->pending.clear();
        idle->process->write(probeprotocol::requestLine(request.path));
        idle->deadline->start(m_limitMs);
    }
}

void ProbePool::start(Helper &helper)
{
    auto *process = new QProcess(this);
    helper.process = process;
    if (!helper.deadline) {
        helper.deadline = new QTimer(this);
        helper.deadline->setSingleShot(true);
        connect(helper.deadline, &QTimer::timeout, this, [this, h = &helper] {
            if (h->id != 0)
                fail(h); // hung: killed, the file gets the encoder probe
        });
    }
    process->setProgram(m_program);
    process->setStandardErrorFile(QProcess::nullDevice());
    // The helper never outlives the program, however the program ends.
    bindChildLifetime(process);
    Helper *h = &helper;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, h] { onReadable(h); });
    connect(process, &QProcess::finished, this, [this, h, process] {
        if (h->process == process && h->id != 0)
            fail(h);
        else if (h->process == process)
            retire(*h);
    });
    connect(process, &QProcess::errorOccurred, this, [this, h, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && h->process == process && h->id != 0)
            fail(h);
    });
    process->start(QIODevice::ReadWrite);
}

void ProbePool::retire(Helper &helper)
{
    if (helper.deadline)
        helper.deadline->stop();
    helper.id = 0;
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
    // Reaped when it is gone, even after the pool: nothing waits for it.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void ProbePool::onReadable(Helper *helper)
{
    QProcess *process = helper->process;
    if (!process)
        return;
    helper->pending += process->readAllStandardOutput();
    const int end = helper->pending.indexOf('\n');
    if (end < 0)
        return;
    probeprotocol::Answer answer;
    const bool good = helper->id != 0 && end == helper->pending.size() - 1
                      && probeprotocol::parseAnswer(helper->pending.left(end), &answer);
    if (!good) {
        // An answer nobody asked for, or not an answer: the helper's state
        // is unknown from here on.
        if (helper->id != 0) {
            fail(helper);
        } else {
            retire(*helper);
        }
        return;
    }
    const quint64 id = helper->id;
    helper->id = 0;
    helper->pending.clear();
    helper->deadline->stop();
    dispatch();
    Q_EMIT answered(id, answer);
}

void ProbePool::fail(Helper *helper)
{
    const quint64 id = helper->id;
    retire(*helper);
    dispatch();
    Q_EMIT failed(id);
}
