// The journal file (--journal): report lines appended and synced, read back on a rerun.
#include "CliJournal.h"

#include "DurableFile.h"
#include "FileListModel.h"
#include "LineEscape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QByteArray CliJournal::formatLine(const QString &status, const QString &source, const QString &output)
{
    // Reading back depends on the escaping: parseLine splits at tabs and read at line ends, so a
    // raw one inside a path would break the record.
    return (escapeLineField(status) + QLatin1Char('\t') + escapeLineField(source) + QLatin1Char('\t')
            + escapeLineField(output) + QLatin1Char('\n'))
        .toLocal8Bit();
}

bool CliJournal::parseLine(const QByteArray &line, QString *status, QString *source, QString *output)
{
    const QList<QByteArray> fields = line.split('\t');
    // Status and source are required. A missing third field leaves the output empty, and fields
    // beyond the third are ignored. The results are set only when the whole line is accepted.
    if (fields.size() < 2)
        return false;
    QString values[3];
    for (int i = 0; i < 3 && i < fields.size(); ++i)
        if (!unescapeLineField(QString::fromLocal8Bit(fields.at(i)), &values[i]))
            return false;
    if (values[0].isEmpty() || values[1].isEmpty())
        return false;
    *status = values[0];
    *source = values[1];
    *output = values[2];
    return true;
}

void CliJournal::read(const QByteArray &contents)
{
    // Lines are replayed in order and the last one for a source decides: a completed line followed
    // by a failed one leaves the source not done.
    m_done.clear();
    const QList<QByteArray> lines = contents.split('\n');
    // The last piece has no line end: a line torn by a kill, or nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QString status, source, output;
        if (!parseLine(lines.at(i), &status, &source, &output))
            continue;
        if (status == FileListModel::statusText(RowState::Complete) && !output.isEmpty())
            m_done.insert(source, output);
        else
            m_done.remove(source); // a later run converted it again and it did not end well
    }
    // Tells append to end the torn line first; otherwise the next record would be joined to it and
    // lost.
    m_needsLineEnd = !contents.isEmpty() && !contents.endsWith('\n');
}

bool CliJournal::open(const QString &path, QString *error, bool readOnly)
{
    m_path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        *error = QCoreApplication::translate("kestrovid-cli", "not a plain file");
        return false;
    }
    if (readOnly && !info.exists()) { // a dry run creates nothing
        // Success with nothing recorded as done. The file itself stays unopened, so append
        // refuses.
        m_open = true;
        return true;
    }
    const QString dir = info.absolutePath();
    if (!readOnly && !QDir().mkpath(dir)) {
        *error = QCoreApplication::translate("kestrovid-cli", "cannot create the folder %1").arg(dir);
        return false;
    }
    // Noted before opening, because opening for writing creates the file.
    const bool existed = info.exists();
    m_file.setFileName(m_path);
    const QIODevice::OpenMode mode =
        readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered;
    if (!m_file.open(mode)) {
        *error = m_file.errorString();
        return false;
    }
    // Append mode starts at the end of the file, so reading has to go back to the start. Writes
    // still go to the end.
    m_file.seek(0);
    const QByteArray contents = m_file.readAll();
    // readAll reports no failure itself; without this check a partly read journal would pass for a
    // complete one.
    if (m_file.error() != QFileDevice::NoError) {
        *error = m_file.errorString();
        m_file.close();
        return false;
    }
    read(contents);
    if (readOnly)
        m_file.close();
    else if (!existed)
        syncFolder(dir); // a new entry lasts a power cut once its folder is synced
    m_open = true;
    return true;
}

QString CliJournal::doneOutput(const QString &source) const
{
    const auto it = m_done.constFind(source);
    if (it == m_done.cend())
        return QString();
    // An output that has since been deleted or moved does not count, so its source is reported as
    // not done.
    return QFileInfo(it.value()).isFile() ? it.value() : QString();
}

bool CliJournal::addDoneFrom(const QString &path, QString *error)
{
    // Opened read-only, so the other journal is neither created nor changed; a missing one adds
    // nothing and is no error.
    CliJournal other;
    if (!other.open(path, error, true))
        return false;
    for (auto it = other.m_done.cbegin(); it != other.m_done.cend(); ++it)
        if (!m_done.contains(it.key()))
            m_done.insert(it.key(), it.value());
    return true;
}

bool CliJournal::append(const QString &status, const QString &source, const QString &output, QString *error)
{
    if (!m_file.isOpen() || !m_file.isWritable()) {
        *error = QCoreApplication::translate("kestrovid-cli", "not open");
        return false;
    }
    QByteArray line = formatLine(status, source, output);
    if (m_needsLineEnd)
        line.prepend('\n');
    // One write per line (the file is unbuffered, in append mode): lines of
    // runs sharing a journal never interleave.
    if (m_file.write(line) != line.size() || !syncFile(m_file)) {
        *error = m_file.errorString();
        return false;
    }
    // Cleared only after the write and the sync succeeded, so a failed attempt leaves the line end
    // still owed.
    m_needsLineEnd = false;
    return true;
}
