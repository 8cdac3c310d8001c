#pragma once

#include <QFile>
#include <QHash>
#include <QString>

// The file a run appends its report lines to (--journal), one line per file
// as soon as its outcome is known: STATUS<TAB>SOURCE<TAB>OUTPUT, the fields
// escaped as escapeLineField does. Each line is written in one piece and synced,
// so a run killed at any point leaves every earlier line whole. A later run
// with the same journal skips the sources whose line says Complete and whose
// output still exists.
class CliJournal
{
public:
    CliJournal() = default;
    CliJournal(const CliJournal &) = delete;
    CliJournal &operator=(const CliJournal &) = delete;

    // Reads what the journal holds and opens it for appending (creating it,
    // and its folder, when missing). readOnly: reads only, creates nothing
    // (a missing journal holds nothing). False with the reason on failure.
    bool open(const QString &path, QString *error, bool readOnly = false);
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    // The output a source was saved to by an earlier run, when its line says
    // Complete and that output still exists; empty otherwise.
    QString doneOutput(const QString &source) const;
    // Also counts as done what another journal says is Complete (the
    // journals of the other shards in a journal folder). A missing one holds
    // nothing. False with the reason when it cannot be read.
    bool addDoneFrom(const QString &path, QString *error);
    int doneCount() const { return int(m_done.size()); }
    // The outputs of the Complete lines.
    QStringList doneOutputs() const { return m_done.values(); }

    // Appends one report line and syncs it. False with the reason on failure
    // (the run goes on; the line is missing from the journal).
    bool append(const QString &status, const QString &source, const QString &output, QString *error);

    // One report line split into its fields, unescaped; false for a line that
    // is not one (a torn last line, a stray text).
    static bool parseLine(const QByteArray &line, QString *status, QString *source, QString *output);
    static QByteArray formatLine(const QString &status, const QString &source, const QString &output);

private:
    void read(const QByteArray &contents);

    QString m_path;
    QFile m_file; // open for appending, unbuffered: one write per line
    bool m_open = false;
    bool m_needsLineEnd = false; // the file ends in a torn line: start on a fresh one
    QHash<QString, QString> m_done; // source -> output, from Complete lines
};
