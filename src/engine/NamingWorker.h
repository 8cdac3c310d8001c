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
// caller holds it too. Nothing runs if context is gone first. The worker
// holds keep too, and lets go of it just after the file (a folder that may
// go only once the file in it has its name).
using NamingDone = std::function<void(PendingOutput::Naming naming, const QString &reason)>;
void nameOnWorker(QObject *context, std::shared_ptr<PendingOutput> pending, const QString &fileName,
                  const NamingDone &done, std::shared_ptr<const void> keep = nullptr);
