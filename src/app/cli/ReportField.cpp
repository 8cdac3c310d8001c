#include "ReportField.h"

#include "ProbeProtocol.h"

QString reportField(const QString &text)
{
    // The probe helper's lines use the same four escapes.
    return probeprotocol::escapeField(text);
}

bool readReportField(const QString &field, QString *text)
{
    return probeprotocol::unescapeField(field, text);
}
