#pragma once

#include "ConversionFiles.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

// Gives a finished file its name off the caller's thread: syncing and, on
// some file systems, copying take time. The worker holds the file meanwhile,
// even if the caller goes, and lets go of it before `done` runs on context's
// thread: a file that failed to get its name is gone by then unless the
// caller holds it too. Nothing runs if context is gone first.
using NamingDone = std::function<void(PendingOutput::Naming naming, const QString &reason)>;
void nameOnWorker(QObject *context, std::shared_ptr<PendingOutput> pending, const QString &fileName,
                  const NamingDone &done);
