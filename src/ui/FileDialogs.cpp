// The open dialog and the folder picker, and what the two add buttons do.
#include "FileDialogs.h"

#include "FileAdder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {

// Expects bare extensions without the dot: "avi" becomes "*.avi".
QStringList stars(const QStringList &extensions)
{
    QStringList out;
    out.reserve(extensions.size());
    for (const QString &e : extensions)
        out << QStringLiteral("*.") + e;
    return out;
}

// Skipping empty parts lets a list have doubled or trailing spaces; an empty word would become the
// pattern "*." in stars().
QStringList splitWords(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The order matters, as ShowOpen() preselects the first entry of the list it is given. The
// descriptions are translated on each call, so they follow a change of language.
QList<OpenDialogFilter> openDialogFilters()
{
    return {
        {QCoreApplication::translate("FileDialogs", "Common Video Files"),
         stars(splitWords("wmv asf avi mpg mpe mp2 mpeg mp4 mov dat flv rm rmvb yuv mkv m4v m1v m2v mpv2 mp2v "
                          "ts tp tpr pva pss divx"))},
        {QCoreApplication::translate("FileDialogs", "MPEG Files(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)"),
         stars(splitWords("mpg mp2 mpeg mp4 mpe m4v m1v m2v mpv2 mp2v dat ts tp tpr pva pss"))},
        {QCoreApplication::translate("FileDialogs", "Windows Media Files(*.wmv,*.asf)"), stars(splitWords("wmv asf"))},
        {QCoreApplication::translate("FileDialogs", "AVI Files(*.avi)"), stars(splitWords("avi"))},
        {QCoreApplication::translate("FileDialogs", "QuickTime Files-Ver2 or less(*.mov)"), stars(splitWords("mov"))},
#ifdef Q_OS_WIN
        {QCoreApplication::translate("FileDialogs", "All Files(*.*)"), {QStringLiteral("*.*")}},
#else
        // "*.*" would hide names without a full stop here.
        {QCoreApplication::translate("FileDialogs", "All Files(*.*)"), {QStringLiteral("*")}},
#endif
    };
}

QStringList openDialogNameFilters()
{
    QStringList out;
    const QList<OpenDialogFilter> filters = openDialogFilters();
    // Some descriptions already hold a bracketed list, giving "AVI Files(*.avi) (*.avi)". Qt
    // filters by the last brackets, so the earlier ones are mere caption.
    for (const OpenDialogFilter &f : filters)
        out << f.description + QStringLiteral(" (") + f.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return out;
}

// The dialog deletes itself on closing, so the returned pointer is valid only until then; a caller
// that keeps it longer needs a QPointer.
QFileDialog *ShowOpen(QWidget *owner, const QStringList &nameFilters, const QString &title,
                      std::function<void(const QStringList &)> onChosen)
{
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QStringLiteral("dlgOpenVideoFiles"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(nameFilters);
    // first() must not be called on an empty list.
    if (!nameFilters.isEmpty())
        dialog->selectNameFilter(nameFilters.first());
    // The lambda owns a copy of onChosen, since this function has returned long before the user
    // chooses. With the dialog as context, the connection ends with it.
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [onChosen](const QStringList &files) {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (files.isEmpty() || !onChosen)
            return;
        // Qt reports paths with forward slashes; on Windows C:/v/a.avi becomes C:\v\a.avi,
        // elsewhere nothing changes.
        QStringList native;
        native.reserve(files.size());
        for (const QString &f : files)
            native << QDir::toNativeSeparators(f);
        onChosen(native);
    });
    // Returns at once, unlike exec(); the choice arrives later through the event loop.
    dialog->open();
    return dialog;
}

QFileDialog *BrowseForFolder(QWidget *owner, const QString &title, bool newStyle,
                             std::function<void(const QString &)> onChosen)
{
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QStringLiteral("dlgBrowseForFolder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!newStyle)
        options |= QFileDialog::ReadOnly; // no new folder, no renaming
    // setOptions() replaces the whole set, so all the flags are gathered first.
    dialog->setOptions(options);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [onChosen](const QString &folder) {
        if (folder.isEmpty() || !onChosen)
            return;
        // cleanPath() drops a trailing separator, so "/v/films/" becomes "/v/films", while the
        // root "/" stays as it is.
        QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
        onChosen(path);
    });
    dialog->open();
    return dialog;
}

QFileDialog *addFilesFromDialog(QWidget *owner, FileAdder *adder)
{
    // The adder may be destroyed while the dialog is open. The QPointer then turns null and the
    // choice is dropped, where a raw pointer would dangle.
    QPointer<FileAdder> target(adder);
    return ShowOpen(owner, openDialogNameFilters(), QCoreApplication::translate("FileDialogs", "Select one or more video files"),
                    [target](const QStringList &files) {
                        if (target)
                            target->addChoice(files);
                    });
}

QFileDialog *addFolderFromDialog(QWidget *owner, FileAdder *adder, const FolderListingOptions &options)
{
    // Guards the adder as in addFilesFromDialog(). The options are captured by value below,
    // because the reference may be bound to the default argument, a temporary that is gone before
    // the user chooses.
    QPointer<FileAdder> target(adder);
    // The false turns newStyle off, so folders cannot be made or renamed from this picker.
    return BrowseForFolder(owner, QCoreApplication::translate("FileDialogs", "Select folder to add"), false,
                           [target, options](const QString &folder) {
                               if (target)
                                   target->addFolder(folder, options);
                           });
}
