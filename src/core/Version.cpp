// The program's version texts.
#include "Version.h"

QString applicationVersion()
{
    return QStringLiteral("%1.%2.%3").arg(KESTROVID_VERSION_MAJOR).arg(KESTROVID_VERSION_MINOR).arg(KESTROVID_VERSION_PATCH);
}

QString shownVersion()
{
    return QStringLiteral("%1.%2.0.%3").arg(KESTROVID_VERSION_MAJOR).arg(KESTROVID_VERSION_MINOR).arg(KESTROVID_VERSION_PATCH);
}
