#pragma once

#include <QString>

// A path as one tab-separated field of a report line: a tab, newline,
// carriage return or backslash in it is written as \t, \n, \r or \\, so
// every file keeps to one line and a reader can split on tabs.
QString reportField(const QString &text);

// The reverse of reportField: false for a field with a stray backslash or
// control character.
bool readReportField(const QString &field, QString *text);
