// Rows reach the list in the order the paths were given, in batches; each choice ends with its summary.
#include "FileAdder.h"

#include "CVideoConv.h"
#include "FileAdderItem.h"
#include "FileListModel.h"
#include "Messages.h"
#include "ProbePool.h"

#include <QCoreApplication>
#include <QTimer>

void FileAdder::scheduleFlush()
{
    if (m_flushTimer->isActive())
        return;
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : m_flushIntervalMs;
    if (since >= m_flushIntervalMs)
        flush();
    else
        m_flushTimer->start(int(m_flushIntervalMs - since));
}

void FileAdder::flush()
{
    if (m_flushing)
        return;
    m_flushTimer->stop();
    m_sinceFlush.start();
    m_flushing = true;
    while (!m_items.empty() && m_items.front()->state == Item::State::Ready) {
        std::unique_ptr<Item> item = std::move(m_items.front());
        m_items.pop_front();
        if (m_firstWaiting > 0)
            --m_firstWaiting;
        finishItem(*item); // may re-enter add or cancel through the signals
    }
    m_flushing = false;
    updateBusy();
}

void FileAdder::finishItem(Item &item)
{
    if (item.pending)
        m_pendingPaths.remove(item.path);
    item.pending = false;

    bool added = false;
    Refusal refusal = item.refusal;
    if (item.error) {
        refusal = Refusal::Error;
        showMessage(MessageKind::Error, QCoreApplication::translate("Messages", "An error occured while Adding File\r") + item.path
                                            + QStringLiteral(": ") + item.facts.errorText);
    } else if (item.accept && m_model && !m_model->IsFileInList(item.path)) {
        FileRow row;
        row.FilePath = item.path;
        row.Duration = item.facts.duration;
        row.FileSize = item.facts.size;
        row.State = item.supported ? RowState::Waiting : RowState::Unsupported;
        row.Tracks = item.tracks;
        m_model->appendRow(row); // the list gives the state its text and colours
        added = true;
    }

    ++m_done;
    Choice &choice = *item.choice;
    --choice.remaining;
    if (added) {
        ++choice.added;
    } else {
        ++choice.refused;
        const QString reason = refusalText(refusal, item.path, item.facts.errorText);
        if (choice.summary)
            choice.refusals << item.path + QStringLiteral(": ") + reason;
        Q_EMIT fileRefused(item.path, refusal, reason);
    }

    if (added)
        Q_EMIT selectAllReset();
    Q_EMIT fileDone(item.path, added);
    Q_EMIT progress(m_done, m_total);
    if (choice.remaining == 0 && choice.summary) {
        if (choice.refused > 0 || !choice.leftOut.isEmpty())
            showMessage(MessageKind::Exclamation,
                        QCoreApplication::translate("Messages", "Some files are not supported or already exist and will not be added"),
                        (choice.refusals + choice.leftOut).join(QLatin1Char('\n')));
        Q_EMIT choiceFinished(choice.added, choice.refused);
    }
}

void FileAdder::releaseItem(Item &item)
{
    if (item.ticket) {
        m_tickets.remove(item.ticket);
        if (m_pool)
            m_pool->drop(item.ticket); // a helper on it is ended
        item.ticket = 0;
    }
    if (item.probe) {
        item.probe->disconnect(this);
        item.probe->StopConversion(); // ends the encoder at once
        item.probe->deleteLater();
        item.probe = nullptr;
    }
    if (item.watcher) {
        item.watcher->disconnect(this);
        item.watcher->deleteLater(); // a pool task still running just finishes unheard
        item.watcher = nullptr;
    }
}
