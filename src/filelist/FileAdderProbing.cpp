// Probes each path: the helpers of the pool first, the encoder when a helper failed or none exists.
#include "FileAdder.h"

#include "CVideoConv.h"
#include "Encoder.h"
#include "FileAdderItem.h"
#include "FolderListing.h"
#include "Messages.h"
#include "ProbePool.h"
#include "ProbeProtocol.h"
#include "SourceFile.h"
#include "TrackMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

ProbePool *FileAdder::probePool()
{
    if (m_helperProgram.isEmpty())
        return nullptr;
    if (m_pool && m_pool->program() != m_helperProgram) {
        m_pool->dropAll();
        m_pool->deleteLater();
        m_pool = nullptr;
    }
    if (!m_pool) {
        m_pool = new ProbePool(m_helperProgram, this);
        m_pool->setSize(m_maxProbes);
        m_pool->setAnswerLimit(m_probeLimitMs);
        connect(m_pool, &ProbePool::answered, this, &FileAdder::onHelperAnswered);
        connect(m_pool, &ProbePool::failed, this, &FileAdder::onHelperFailed);
        connect(m_pool, &ProbePool::unavailable, this, [this] {
            // Said once; the rest of this add is measured here, as without
            // a helper.
            showMessage(MessageKind::Error,
                        QCoreApplication::translate("Messages", "The probe helper %1 could not start; the files are measured without it.")
                            .arg(QDir::toNativeSeparators(m_helperProgram)));
            m_helperProgram.clear();
        });
        connect(m_pool, &ProbePool::allEnded, this, &FileAdder::helpersEnded);
    }
    return m_pool;
}

void FileAdder::startItem(Item *item)
{
    ++m_active;
    item->state = Item::State::Inspecting;
    auto *watcher = new QFutureWatcher<Kind>(this);
    item->watcher = watcher;
    connect(watcher, &QFutureWatcher<Kind>::finished, this, [this, item, watcher] {
        item->watcher = nullptr;
        watcher->deleteLater();
        onInspected(item, watcher->result());
    });
    const QString path = item->path;
    watcher->setFuture(QtConcurrent::run([path] { return inspect(path); }));
}

FileAdder::Kind FileAdder::inspect(const QString &path)
{
    switch (sourcefile::status(path).kind) {
    case sourcefile::Kind::Missing:
    case sourcefile::Kind::Denied: return Kind::Missing;
    case sourcefile::Kind::Regular: return Kind::Regular;
    case sourcefile::Kind::Folder: return Kind::Directory;
    default: return Kind::Special;
    }
}

void FileAdder::onInspected(Item *item, Kind kind)
{
    if (kind == Kind::Special) {
        // A pipe or a device: reading it could wait forever. The measuring
        // refuses it below.
        onProbed(item, true);
        return;
    }
    if (!m_encoderFound && m_sayEncoderMissing && !m_encoderMissingShown) {
        // Every encoder probe would fail to start and say so: say it once
        // for the whole add, and count the files as readable as a failed
        // probe does.
        m_encoderMissingShown = true;
        showMessage(MessageKind::Error, programStartFailure(encoderProgram()));
    }
    if (ProbePool *pool = probePool()) {
        item->state = Item::State::Probing;
        item->ticket = pool->submit(item->path);
        m_tickets.insert(item->ticket, item);
        return;
    }
    probeWithEncoder(item);
}

FileAdder::Item *FileAdder::takeTicket(quint64 ticket, const QString &duration)
{
    Item *item = m_tickets.take(ticket);
    if (item) {
        item->ticket = 0;
        item->haveDuration = true;
        item->duration = duration;
    }
    return item;
}

void FileAdder::onHelperAnswered(quint64 ticket, const probeprotocol::Answer &answer)
{
    if (Item *item = takeTicket(ticket, answer.duration)) {
        item->tracks = answer.tracks;
        onProbed(item, m_encoderFound ? answer.supported : true);
    }
}

void FileAdder::onHelperFailed(quint64 ticket)
{
    if (m_pool && m_pool->isUnavailable()) {
        // No helper ever read it: it is measured here, like any file when
        // there is no helper.
        if (Item *item = m_tickets.take(ticket)) {
            item->ticket = 0;
            probeWithEncoder(item);
        }
        return;
    }
    // The helper died or hung on this file: its length is not read again
    // in this process (the parser that failed could take the program down
    // with it), and the encoder gives the verdict.
    if (Item *item = takeTicket(ticket, QStringLiteral("Error")))
        probeWithEncoder(item);
}

void FileAdder::probeWithEncoder(Item *item)
{
    if (!m_encoderFound) {
        onProbed(item, true);
        return;
    }
    item->state = Item::State::Probing;
    item->probe = new CVideoConv(this);
    connect(item->probe, &CVideoConv::FileSupported, this, [this, item](bool supported) {
        CVideoConv *probe = item->probe;
        item->probe = nullptr;
        item->tracks = probe->probedTracks();
        probe->disconnect(this);
        probe->deleteLater();
        onProbed(item, supported);
    });
    item->probe->IsFileSupported(item->path);
}

void FileAdder::onProbed(Item *item, bool supported)
{
    --m_active;
    item->supported = supported;
    // A moving picture is a video whatever its excluded type says (Theora
    // films named .ogg); sound, stills and unreadable files of such a type,
    // and files with no type at all, stay out.
    const QString extension = fileExtension(item->path);
    QList<SourceTrack> tracks;
    const bool video = supported && tracksFromText(item->tracks, &tracks) && hasMovingPicture(tracks);
    if (extension.isEmpty() || (isExcludedExtension(extension) && !video)) {
        item->state = Item::State::Ready;
        item->refusal = supported ? Refusal::ExcludedType : Refusal::NotReadable;
        pump();
        scheduleFlush();
        return;
    }
    item->state = Item::State::Measuring;
    auto *watcher = new QFutureWatcher<FileFacts>(this);
    item->watcher = watcher;
    connect(watcher, &QFutureWatcher<FileFacts>::finished, this, [this, item, watcher] {
        item->watcher = nullptr;
        watcher->deleteLater();
        onMeasured(item, watcher->result());
    });
    const QString path = item->path;
    const bool readDuration = !item->haveDuration;
    const QString duration = item->duration;
    watcher->setFuture(
        QtConcurrent::run([path, readDuration, duration] { return measureFile(path, readDuration, duration); }));
    pump();
}

void FileAdder::onMeasured(Item *item, const FileFacts &facts)
{
    item->facts = facts;
    item->accept = facts.ok;
    item->error = !facts.ok;
    item->state = Item::State::Ready;
    scheduleFlush();
}
