#pragma once

#include <QString>

// A path as one tab-separated field of a report line: a tab, newline,
// carriage return or backslash in it is written as \t, \n, \r or \\, so
// every file keeps to one line and a reader can split on tabs.
QString reportField(const QString &text);
// The text of such a field: false for a lone backslash at the end or an
// unknown escape.
bool readReportField(const QString &field, QString *text);
