// The window's queue control: pause, resume and stop of single files from
// the grid's context menu and the Space key, Pause all / Resume all (Ctrl+P),
// and the list kept on disk and offered back after an unclean end.
#include "frmMain.h"

#include "BatchConverter.h"
#include "FileGrid.h"
#include "FileAdder.h"
#include "FileDialogs.h"
#include "FileListModel.h"
#include "FolderWatch.h"
#include "MyFrame.h"
#include "Settings.h"
#include "Messages.h"
#include "SessionList.h"

#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QItemSelectionModel>
#include <QMenu>

// Builds the window's controls over a running batch, the list that outlives the session, and the
// watched folder. Menu and key actions turn the grid's highlighted rows into calls on m_batch,
// whose signals lead back to updateQueueActions so that the actions match what those rows are
// doing. The session list is read first and started only after the restore offer is answered, or
// at once when nothing is left over. Files from m_watch go through m_adder, and once it is idle
// onWatchedFilesAdded starts a batch, with m_watchAdding holding that wish while another batch
// runs.
void frmMain::buildQueueControls()
{
    auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    actPause = action("actPause", QCoreApplication::translate("frmMain", "Pause"));
    actResume = action("actResume", QCoreApplication::translate("frmMain", "Resume"));
    actStopFile = action("actStopFile", QCoreApplication::translate("frmMain", "Stop this file"));
    actPauseAll = action("actPauseAll", QCoreApplication::translate("frmMain", "Pause all"));
    // Space on the highlighted rows: pause them, or resume them when all are paused.
    actTogglePause = action("actTogglePause", QCoreApplication::translate("frmMain", "Pause or resume"));
    actTogglePause->setShortcut(QKeySequence(Qt::Key_Space));
    actTogglePause->setShortcutContext(Qt::WidgetShortcut);
    // A widget-context shortcut fires only while a widget that holds the action has the focus, so
    // Space keeps its usual meaning on buttons and in text fields.
    Grid->addAction(actTogglePause);
    actPauseAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actPauseAll->setShortcutContext(Qt::WindowShortcut);
    actPauseAll->setShortcutVisibleInContextMenu(true);
    // The context menu exists only while it is open; the window has to hold the action as well for
    // Ctrl+P to work the rest of the time.
    addAction(actPauseAll);

    connect(actPause, &QAction::triggered, this, [this] {
        for (const int row : highlightedRows())
            m_batch->pauseRow(row);
    });
    connect(actResume, &QAction::triggered, this, [this] {
        for (const int row : highlightedRows())
            m_batch->resumeRow(row);
    });
    connect(actStopFile, &QAction::triggered, this, [this] {
        for (const int row : highlightedRows())
            m_batch->stopRow(row);
    });
    // Pause comes first, so with one highlighted file running and one paused the first press
    // pauses and a later one, when none is left running, resumes. Going through the two actions
    // keeps their row handling in one place.
    connect(actTogglePause, &QAction::triggered, this, [this] {
        if (actPause->isEnabled())
            actPause->trigger();
        else if (actResume->isEnabled())
            actResume->trigger();
    });
    connect(actPauseAll, &QAction::triggered, this, [this] {
        if (m_batch->isPaused())
            m_batch->resumeAll();
        else
            m_batch->pauseAll();
    });

    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A click on a row not highlighted highlights it alone, as in any list.
        const QModelIndex index = Grid->indexAt(at);
        if (index.isValid() && !Grid->selectionModel()->isRowSelected(index.row(), QModelIndex()))
            Grid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The rows' state decides what the menu offers, so the actions are refreshed after the
        // highlight has settled and before they are shown.
        updateQueueActions();
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuGrid"));
        // popup() returns while the menu is still open, so the menu must live on the heap and
        // delete itself on closing. The actions belong to the window and outlast it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(actPause);
        menu->addAction(actResume);
        menu->addAction(actStopFile);
        menu->addSeparator();
        menu->addAction(actPauseAll);
        menu->addSeparator();
        menu->addAction(m_watch->isWatching() ? actStopWatching : actWatchFolder);
        // The requested point and indexAt both use the viewport's coordinates, not those of the
        // grid's outer frame, so the viewport does the mapping.
        menu->popup(Grid->viewport()->mapToGlobal(at));
    });

    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::pauseChanged, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::fileStarted, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::fileFinished, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::started, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::finished, this, &frmMain::updateQueueActions);
    updateQueueActions();
    buildWatchControls();
}

// Gives one entry for each fully highlighted row, in the selection's order, which need not be top
// to bottom; empty when nothing is highlighted. This is the grid's highlight, not the tick boxes
// that "Select all" sets.
QList<int> frmMain::highlightedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = Grid->selectionModel()->selectedRows(FileListModel::ColFilePath);
    for (const QModelIndex &index : selected)
        rows << index.row();
    return rows;
}

// Sorts the highlighted rows into running and paused and skips those the batch is not working on.
// With one waiting, one encoding and one paused row, Pause, Resume and Stop are all enabled; with
// only the waiting row, none is.
void frmMain::updateQueueActions()
{
    bool anyRunning = false;
    bool anyPaused = false;
    for (const int row : highlightedRows()) {
        if (!m_batch->isRunning(row))
            continue;
        if (m_batch->isRowPaused(row))
            anyPaused = true;
        else
            anyRunning = true;
    }
    actPause->setEnabled(anyRunning);
    actResume->setEnabled(anyPaused);
    actStopFile->setEnabled(anyRunning || anyPaused);
    // Off, Space goes to the grid as before (the tick box).
    actTogglePause->setEnabled(anyRunning || anyPaused);
    const bool converting = m_batch->isConverting();
    // After a stop request the batch may still be converting its last file, and pausing it then is
    // not offered.
    actPauseAll->setEnabled(converting && !m_batch->isStopRequested());
    actPauseAll->setText(m_batch->isPaused() ? QCoreApplication::translate("frmMain", "Resume all") : QCoreApplication::translate("frmMain", "Pause all"));
}

// ---------------------------------------------------------------- the list kept on disk

void frmMain::startSessionList()
{
    // Created before the claim because the claim is made on this very path. When it fails,
    // m_session stays null for the whole run, and the code below that uses it later checks for
    // that.
    m_session = new SessionList(m_list, QDir(m_store.stateDirectory()).filePath(QStringLiteral("Kestrovid.list")), this);
    if (!m_session->claim()) {
        // Another window keeps its list there; this one keeps none.
        delete m_session;
        m_session = nullptr;
        return;
    }
    connect(m_batch, &BatchConverter::fileStarted, this, [this](int, const QString &source, const QString &output) {
        if (m_session)
            m_session->setBatchInfo(source, {lblFormat->text(), QFileInfo(output).absolutePath()});
    });
    // Read before start(), since start() makes the list on disk this session's own.
    m_leftOver = m_session->readLeftOver();
    const QString aside = m_session->damagedMovedTo();
    if (!aside.isEmpty())
        QTimer::singleShot(0, this, [aside] {
            showMessage(MessageKind::Exclamation,
                        QCoreApplication::translate("frmMain", "The list of the last session could not be read. It was moved to %1.")
                            .arg(QDir::toNativeSeparators(aside)));
        });
    // With something left over, start() waits for the answer in offerRestore; calling it here
    // would give up the old list while the question is still open.
    if (m_leftOver.present())
        QTimer::singleShot(0, this, &frmMain::offerRestore); // once the window is up
    else
        m_session->start();
}

// Each arg() fills the lowest placeholder left, so the order of the calls matters. Five rows with
// three converted, one interrupted and two vanished read "5 files from the last session, 3
// converted, 1 interrupted, 2 no longer there." and then the question.
QString frmMain::restoreOfferText(const SessionList::LeftOver &found)
{
    QString text = QCoreApplication::translate("frmMain", "%1 files from the last session, %2 converted, %3 interrupted")
                       .arg(found.rows.size())
                       .arg(found.converted)
                       .arg(found.interrupted);
    if (found.vanished > 0)
        text += QCoreApplication::translate("frmMain", ", %1 no longer there").arg(found.vanished);
    return text + QCoreApplication::translate("frmMain", ".\nRestore them?");
}

void frmMain::offerRestore()
{
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Kestrovid"), restoreOfferText(m_leftOver),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("msgRestore"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not block, so the answer is handled here. Any way of closing the box other than
    // Yes counts as No, and both answers end in start(); restore() has to come before m_leftOver
    // is emptied.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (!m_session)
            return;
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            m_session->restore(m_leftOver);
        m_leftOver = SessionList::LeftOver();
        m_session->start(); // from now on the list on disk is this one
    });
    box->open();
}

// ---------------------------------------------------------------- the watched folder

void frmMain::buildWatchControls()
{
    m_watch = new FolderWatch(this);
    actWatchFolder = new QAction(QCoreApplication::translate("frmMain", "Watch folder..."), this);
    actWatchFolder->setObjectName(QStringLiteral("actWatchFolder"));
    actStopWatching = new QAction(QCoreApplication::translate("frmMain", "Stop watching"), this);
    actStopWatching->setObjectName(QStringLiteral("actStopWatching"));
    // Under the grid, between "Remove Selected" and "Play Highlighted File".
    lblWatch = new QLabel(Grid->parentWidget());
    lblWatch->setObjectName(QStringLiteral("lblWatch"));
    lblWatch->setTextFormat(Qt::PlainText);
    // Made after the scheme was applied: it takes the look of the hint line.
    lblWatch->setPalette(Label9->palette());
    lblWatch->setFont(Label9->font());
    // The label starts at 3420 twips and ends at 8760, which makes it 5340 wide.
    lblWatch->setGeometry(twipsToPx(3420), twipsToPx(5430), twipsToPx(8760 - 3420), twipsToPx(270));
    lblWatch->hide();

    connect(actWatchFolder, &QAction::triggered, this, [this] {
        // "Include sub-folders" says whether the sub-folders are watched too.
        BrowseForFolder(this, QCoreApplication::translate("frmMain", "Select folder to watch"), false, [this](const QString &folder) {
            startWatching(folder, chkSubFolders->isChecked());
        });
    });
    connect(actStopWatching, &QAction::triggered, this, &frmMain::stopWatching);
    connect(m_watch, &FolderWatch::fileReady, this, [this](const QString &path) {
        // Set before the adder is called, so that the flag is already there when the adder reports
        // that it is idle again.
        m_watchAdding = true;
        m_adder->addChoice({path});
    });
    connect(m_watch, &FolderWatch::folderPresenceChanged, this, &frmMain::updateWatchLine);
    connect(m_adder, &FileAdder::busyChanged, this, [this](bool busy) {
        // Put off to the next turn of the event loop, so the other receivers of busyChanged have
        // finished before a batch may start.
        if (!busy)
            QTimer::singleShot(0, this, &frmMain::onWatchedFilesAdded);
    });
    // An output written into the watched folder is never taken.
    connect(m_batch, &BatchConverter::fileFinished, this, [this](int, RowState state, const QString &output) {
        if (state == RowState::Complete && !output.isEmpty())
            m_watch->exclude(output);
    });
    connect(m_batch, &BatchConverter::finished, this, [this] {
        QTimer::singleShot(0, this, &frmMain::onWatchedFilesAdded); // files that came meanwhile
    });
    connect(txtOutPath, &QLineEdit::textChanged, this, &frmMain::updateWatchExclusions);
    connect(optOtherFolder, &QRadioButton::toggled, this, &frmMain::updateWatchExclusions);

    // The watch of the last session goes on.
    CRegister reg(m_store);
    AppSettings saved;
    saved.load(reg);
    // Runs last in this method because startWatching writes to lblWatch and relies on the
    // connections above. An empty folder means that no watch was saved.
    if (!saved.watchFolder.value().isEmpty())
        startWatching(saved.watchFolder.value(), saved.watchSubFolders.value());
}

// The exclusions are set before the watch starts, so that the output folder is already left out
// when the first files are noticed.
void frmMain::startWatching(const QString &folder, bool subFolders)
{
    updateWatchExclusions();
    bool ok = false;
    // A missing, non-numeric or negative value leaves the watcher's own setting in force; 0 is
    // accepted.
    const int stable = qEnvironmentVariableIntValue("KESTROVID_WATCH_STABLE_MS", &ok);
    if (ok && stable >= 0)
        m_watch->setStableMs(stable);
    // What is in the folder now is no news: only what comes from now on.
    m_watch->start(folder, subFolders, false);
    updateWatchLine();
}

void frmMain::stopWatching()
{
    m_watch->stop();
    updateWatchLine();
}

void frmMain::updateWatchExclusions()
{
    if (!m_watch)
        return;
    // Only a separate output folder can be left out whole. When outputs go beside their sources,
    // excluding the folder would hide new videos too, so finished outputs are excluded one by one.
    m_watch->setExcludedFolders(optOtherFolder->isChecked() ? QStringList{txtOutPath->text()} : QStringList());
}

void frmMain::updateWatchLine()
{
    if (!m_watch->isWatching()) {
        lblWatch->hide();
        return;
    }
    const QString folder = QDir::toNativeSeparators(m_watch->folder());
    // Absence is tested first because it matters more than whether sub-folders are included.
    if (!m_watch->folderPresent())
        lblWatch->setText(QCoreApplication::translate("frmMain", "The watched folder %1 is gone; waiting for it to come back").arg(folder));
    else if (m_watch->recursive())
        lblWatch->setText(QCoreApplication::translate("frmMain", "Watching %1 and its sub-folders for new videos").arg(folder));
    else
        lblWatch->setText(QCoreApplication::translate("frmMain", "Watching %1 for new videos").arg(folder));
    // The label has a fixed width, so a long path may be cut off; the tool tip carries the full
    // text.
    lblWatch->setToolTip(lblWatch->text());
    lblWatch->show();
}

void frmMain::onWatchedFilesAdded()
{
    // Called when the adder falls idle and when a batch finishes. Without the flag, files the user
    // added by hand would start a batch on their own.
    if (!m_watchAdding || m_adder->isBusy())
        return;
    // A running batch takes the new rows by itself; otherwise one starts.
    if (m_batch->isConverting())
        return;
    // Cleared only past the converting check above, so files that arrive during a batch are looked
    // at again when it finishes.
    m_watchAdding = false;
    bool any = false;
    for (const FileRow &r : m_list->rows())
        any = any || r.State == RowState::Waiting;
    // This starts every waiting row, also those the user added. The same call would mean Stop if
    // the button showed that text, which is one more reason to leave early while a batch is
    // converting.
    if (any)
        cmdConvert_Click(false);
}
