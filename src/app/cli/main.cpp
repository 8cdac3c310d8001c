// kestrovid-cli: the converter's core from a shell, with no display.
#include "ChildLifetime.h"
#include "CliFormat.h"
#include "CliOutput.h"
#include "CliJournal.h"
#include "CliOptions.h"
#include "CliReport.h"
#include "CliRun.h"
#include "CliShard.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "Messages.h"
#include "OutputNaming.h"
#include "PathUtil.h"
#include "Settings.h"
#include "StoreHealth.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

// Whether standard error is a terminal, and its width in columns (-1: unknown).
bool stderrTerminal(int *columns)
{
    *columns = -1;
#ifdef Q_OS_WIN
    // A console only (_isatty says yes to NUL too), and one that reads the
    // live line's erase sequence: a console that cannot be switched to it
    // would print it, so it gets the plain lines.
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!::GetConsoleMode(console, &mode))
        return false;
    if (!(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
        && !::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(console, &info))
        *columns = info.srWindow.Right - info.srWindow.Left + 1;
    return true;
#else
    if (::isatty(STDERR_FILENO) != 1)
        return false;
    struct winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0)
        *columns = size.ws_col;
    return true;
#endif
}

// Boxes of the window become lines on standard error, with the same texts.
class StderrSink : public MessageSink
{
public:
    explicit StderrSink(ProgressOutput &progress) : m_progress(progress) {}

    void showMessage(MessageKind, const QString &text) override
    {
        m_progress.endLine();
        std::fprintf(stderr, "%s\n", qPrintable(lines(text)));
        std::fflush(stderr);
    }

    // A terminal has no box to unfold: the details follow the text, indented.
    void showDetailedMessage(MessageKind kind, const QString &text, const QString &details) override
    {
        showMessage(kind, text);
        const QStringList detailLines = lines(details).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : detailLines)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
        std::fflush(stderr);
    }

private:
    static QString lines(QString text)
    {
        return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    ProgressOutput &m_progress;
};

int usageError(const QString &text)
{
    std::fprintf(stderr, "kestrovid-cli: %s\n%s\n", qPrintable(text),
                 qPrintable(QCoreApplication::translate("kestrovid-cli", "Try 'kestrovid-cli --help'.")));
    return 2;
}

} // namespace

// The words after the program's name. Off Windows each keeps its bytes, so
// a path that is not UTF-8 still names its file.
static QStringList commandLineWords(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments().mid(1);
#else
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << pathFromLocal(QByteArray(argv[i]));
    return words;
#endif
}

int main(int argc, char *argv[])
{
    // A reader of the report that went away is a write error to report,
    // not a silent death.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // (Windows has no such signal: a failed write is an error there)
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestrovid"));
    QCoreApplication::setOrganizationName(QStringLiteral("Holmbrake"));
    QCoreApplication::setApplicationVersion(applicationVersion());
    // Help, progress and messages in the user's language; the report lines
    // (read by scripts) stay as they are.
    translations::install(&app);

    CliOptions options;
    QString error;
    if (!parseCliOptions(commandLineWords(argc, argv), &options, &error))
        return usageError(error);
    if (options.help) {
        std::fputs(qPrintable(cliUsage()), stdout);
        return reportExitStatus(0);
    }
    if (options.version) {
        std::printf("kestrovid-cli %s\n", qPrintable(shownVersion()));
        return reportExitStatus(0);
    }

    int columns = -1;
    const bool terminal = stderrTerminal(&columns);
    ProgressOutput progress(terminal, options.quiet);
    if (columns >= 0)
        progress.setWidth(columns);
    StderrSink sink(progress);
    ScopedMessageSink installed(&sink);

    // The catalogs and the saved choice, as the window starts with them.
    FormatCatalog catalog;
    FormatState format = FormatState::initial();
    LoadPresets(catalog, format);
    LoadCodecs(catalog, format);

    if (options.listPresets || options.listCodecs) {
        if (options.listPresets)
            for (const Preset &p : std::as_const(catalog.Presets))
                std::printf("%s\t%s\t%s\n", qPrintable(p.category), qPrintable(p.label), qPrintable(p.extension));
        if (options.listCodecs)
            for (const Codec &c : std::as_const(catalog.Codecs))
                std::printf("%s\t%s\t%s\n", qPrintable(c.type), qPrintable(c.description), qPrintable(c.name.trimmed()));
        return reportExitStatus(0);
    }
    if (!options.reportDir.isEmpty())
        return reportExitStatus(printJournalReport(options.reportDir, options.missing, options.quiet));
    if (!options.fromList.isEmpty()) {
        QStringList listed;
        if (!readPathList(options.fromList, &listed, &error))
            return usageError(error);
        options.paths << listed;
    }
    Shard shard;
    if (!options.shard.isEmpty() && !parseShard(options.shard, processEnvironment(), &shard, &error))
        return usageError(error);
    if (options.paths.isEmpty() && options.watch.isEmpty())
        return usageError(QCoreApplication::translate("kestrovid-cli", "no file or folder given"));

    // The choice saved by the window; read only: the command line never saves.
    CRegister store;
    if (const QString file = store.location().filePath(); !file.isEmpty()) {
        if (const QString why = storehealth::damage(file); !why.isEmpty())
            showMessage(MessageKind::Exclamation, storehealth::unreadableText(file, why)); // kept for the window
    }
    AppSettings saved;
    saved.load(store);
    Settings::OutputFolderState savedFolder;
    saved.applyFolder(savedFolder);
    QStringList unusable;
    saved.applyFormat(format, catalog, &unusable);
    if (!unusable.isEmpty())
        showMessage(MessageKind::Exclamation, unusableSavedFormatText(unusable));
    OutputFolderChoice folder{savedFolder.optSameFolder, savedFolder.txtOutPath};
    if (!applyCliFormat(options, catalog, &format, &error))
        return usageError(error);
    if (options.outFolder) {
        folder.sameFolder = false;
        folder.otherFolder = QDir::toNativeSeparators(QFileInfo(*options.outFolder).absoluteFilePath());
    } else if (options.sameFolder) {
        folder.sameFolder = true;
    }

    CliJournal journal;
    const bool journalFolder = !options.journal.isEmpty() && isJournalFolder(options.journal);
    if (journalFolder ? !openJournalFolder(&journal, options.journal, shard, options.dryRun, &error)
                      : !options.journal.isEmpty() && !journal.open(options.journal, &error, options.dryRun))
        return usageError(QCoreApplication::translate("kestrovid-cli", "cannot open the journal %1: %2").arg(options.journal, error));

    CliRun run(catalog, format, folder, progress);
    if (journal.isOpen())
        run.setJournal(&journal);
    run.setDryRun(options.dryRun);
    const int jobsChoice = options.jobs.value_or(saved.jobs.value());
    // Under Slurm, auto counts the CPUs of the task, not of the whole node.
    const int taskCpus = slurmTaskCpus(processEnvironment());
    run.setMaxJobs(jobsChoice <= 0 && taskCpus > 0 ? BatchConverter::autoJobCount(taskCpus)
                                                   : BatchConverter::jobCount(jobsChoice));
    run.setAutoJobs(jobsChoice <= 0);
    run.setAutoCoreLimit(taskCpus);
    run.setSegments(options.segments.value_or(saved.segments.value()));
    run.setShard(shard);
    run.setRecursive(options.recursive);
    // SIGINT, SIGTERM and SIGHUP (the terminal gone) all stop the run in
    // order; SIGUSR1 pauses every conversion, or lets them go on.
    TerminationSignals terminationSignals(nullptr, true);
    // Encoders run in groups of their own: Ctrl-C reaches only this program,
    // and Ctrl+Z is passed on to them by hand.
    superviseChildren();
    QObject::connect(&terminationSignals, &TerminationSignals::received, &run, [&run](int signalNumber) {
#ifdef SIGUSR1
        if (signalNumber == SIGUSR1) {
            run.togglePause();
            return;
        }
#endif
        Q_UNUSED(signalNumber);
        run.interrupt();
    });
    QObject::connect(&run, &CliRun::done, &app, [](int status) { QCoreApplication::exit(status); });
    if (!options.watch.isEmpty())
        run.startWatch(options.watch);
    run.start(options.paths);
    // The share's list lets --report tell what no shard has finished.
    if (journalFolder && !options.dryRun && !writeShareList(journal.path(), run.sources(), &error))
        std::fprintf(stderr, "kestrovid-cli: cannot write the list beside the journal %s: %s\n",
                     qPrintable(journal.path()), qPrintable(error));
    return reportExitStatus(app.exec());
}
