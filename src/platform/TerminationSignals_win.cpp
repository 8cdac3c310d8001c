// Windows has no termination signals: the object stays inactive.
#include "TerminationSignals.h"

TerminationSignals::TerminationSignals(QObject *parent, bool pauseToggle)
    : QObject(parent)
{
    Q_UNUSED(pauseToggle);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPending()
{
}
