// What the window program settles before its window: the display check and the paths it was given.
#include "Startup.h"

#include "FileAdder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace startup {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The platform names that need a display server: Qt's X11 and Wayland plugins.
bool needsX11(const QString &platform)
{
    return platform == QLatin1String("xcb");
}

bool needsWayland(const QString &platform)
{
    // A prefix match, so that wayland-egl counts as Wayland along with plain wayland.
    return platform.startsWith(QLatin1String("wayland"));
}

// The platform chosen on the command line or in the environment; the
// command line wins, as it does for Qt.
QString chosenPlatform(const QProcessEnvironment &env, const QStringList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--"))
            break;
        // A -platform standing last, with no value after it, is passed over, and the environment
        // decides.
        if ((a == QLatin1String("-platform") || a == QLatin1String("--platform")) && i + 1 < args.size())
            return args.at(i + 1);
        // The value starts after the first equals sign, so later ones stay in it:
        // -platform=vnc:size=800x600 gives vnc:size=800x600.
        if (a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            return a.mid(a.indexOf(QLatin1Char('=')) + 1);
    }
    return env.value(QStringLiteral("QT_QPA_PLATFORM"));
}
#endif

} // namespace

bool displayAvailable(const QProcessEnvironment &env, const QStringList &args)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Only the presence of a setting is tested; no connection to a display is tried. A variable
    // set to an empty text counts as unset, and -display counts whatever follows it.
    const bool x11 = !env.value(QStringLiteral("DISPLAY")).isEmpty() || args.contains(QLatin1String("-display"));
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    const QString platform = chosenPlatform(env, args);
    if (platform.isEmpty())
        return x11 || wayland;
    // "wayland;xcb" lists fallbacks; "vnc:size=800x600" carries options.
    const QStringList names = platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // One usable entry is enough. With only DISPLAY set, "wayland;xcb" fails on wayland and passes
    // on xcb. A name that needs neither display, such as vnc, passes without a check that Qt has a
    // plugin for it.
    for (const QString &entry : names) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (needsX11(name) ? x11 : needsWayland(name) ? wayland : true)
            return true;
    }
    return false;
#else
    Q_UNUSED(env);
    Q_UNUSED(args);
    return true;
#endif
}

QString noDisplayText(const QString &exeFolder)
{
    const QDir exe(exeFolder);
    // Two folders above the program: /k/build/bin gives /k.
    const QString root = QDir::cleanPath(exe.filePath(QStringLiteral("../..")));
    QString window;
    QString cli;
    if (QFileInfo(QDir(root).filePath(QStringLiteral("run.sh"))).isFile()) {
        window = QStringLiteral("./run.sh");
        // Relative to the root, as ./run.sh is, so that both commands work from that one folder:
        // build/bin/kestrovid-cli for a program in /k/build/bin.
        cli = QDir(root).relativeFilePath(exe.filePath(QStringLiteral("kestrovid-cli")));
    } else {
        window = exe.absoluteFilePath(QStringLiteral("kestrovid"));
        cli = exe.absoluteFilePath(QStringLiteral("kestrovid-cli"));
    }
    // Its first lines are in step with kv_no_display_report in scripts/common.sh.
    return QStringLiteral(
               "Kestrovid's window needs a desktop session: an X11 or Wayland display, and\n"
               "neither DISPLAY nor WAYLAND_DISPLAY is set here. Start it from a desktop\n"
               "session, or on a virtual display with `xvfb-run %1` (Debian package\n"
               "xvfb), or convert without a window through the command-line program\n"
               "`%2` (`--help` lists its options).\n")
        .arg(window, cli);
}

Request requestOf(const QStringList &args)
{
    // The first request found decides, so "--version --help" answers with the version. Stopping at
    // "--" lets a file named --help be given as a path.
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Request::Help;
        if (a == QLatin1String("--version"))
            return Request::Version;
    }
    return Request::Run;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: kestrovid [FILE|FOLDER]...\n"
        "Opens the Kestrovid window. Each FILE is added to the list as a dropped file would be;\n"
        "each FOLDER has its files added, as Add Folder does.\n"
        "\n"
        "  --help       this text\n"
        "  --version    the version\n"
        "\n"
        "The window needs a desktop session (X11 or Wayland); kestrovid-cli converts without one.\n");
}

void addStartupPaths(FileAdder *adder, const QStringList &args, const QString &workingFolder,
                     const FolderListingOptions &folderOptions, QStringList *unknown)
{
    const QDir here(workingFolder);
    QStringList files;
    // Files wait here until a folder or the end of the arguments, then go to the adder in one
    // call. Flushing before each folder keeps the order given: a.mp4 b.mp4 dir c.mp4 becomes a
    // call for a and b, one for dir, and one for c.
    auto flushFiles = [&] {
        if (!files.isEmpty())
            adder->addDroppedFiles(files);
        files.clear();
    };
    bool options = true;
    for (const QString &arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
            continue;
        }
        // A lone "-" is taken as a path, not as an option.
        if (options && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            if (unknown)
                unknown->append(arg);
            continue;
        }
        QString path = arg;
        if (arg.startsWith(QLatin1String("file:"))) {
            const QUrl url(arg);
            if (url.isLocalFile())
                path = url.toLocalFile();
        }
        path = QDir::cleanPath(here.absoluteFilePath(path));
        // Whatever is not an existing folder goes on as a file, a missing path included; it is
        // left to the adder to judge it.
        if (QFileInfo(path).isDir()) {
            flushFiles();
            adder->addFolder(path, folderOptions);
        } else {
            files.append(path);
        }
    }
    flushFiles();
}

} // namespace startup
