// Gives a finished file its name on a worker thread, holding the file meanwhile.
#include "NamingWorker.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Outcome
{
    PendingOutput::Naming naming = PendingOutput::Naming::Failed;
    QString reason;
};

} // namespace

void nameOnWorker(QObject *context, std::shared_ptr<PendingOutput> pending, const QString &fileName,
                  const NamingDone &done, std::shared_ptr<const void> keep)
{
    auto *watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, context, [watcher, done] {
        watcher->deleteLater();
        const Outcome outcome = watcher->result();
        done(outcome.naming, outcome.reason);
    });
    // The task's own copy of the function lives until after the result is
    // reported; the file must not live with it.
    auto held = std::make_shared<std::shared_ptr<PendingOutput>>(std::move(pending));
    auto kept = std::make_shared<std::shared_ptr<const void>>(std::move(keep));
    watcher->setFuture(QtConcurrent::run([held, kept, fileName] {
        Outcome outcome;
        outcome.naming = (*held)->giveName(fileName, &outcome.reason);
        held->reset();
        kept->reset();
        return outcome;
    }));
}
