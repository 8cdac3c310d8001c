// Wires the main window's controls to the adder, the batch and the panels.
#include "frmMain.h"

#include "BatchConverter.h"
#include "BatchFeedback.h"
#include "DocumentOpener.h"
#include "FileAdder.h"
#include "FileDialogs.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "FormatPanel.h"
#include "Messages.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "Notifier.h"
#include "OutputNaming.h"
#include "PanelSlide.h"
#include "SettingsBinding.h"
#include "TaskbarProgress.h"
#include "frmMainTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using namespace frmmain;

// Connects the window's buttons, keys and links to the list, the adder, the batch and the panels,
// and shows the batch's progress. A convert button leads to cmdConvert_Click, which locks the
// controls and starts the batch; the stopped and finished signals lead back to
// restoreConvertButtons. Meanwhile m_feedback reports changes, and showBatchFeedback writes them
// to the line under the grid, the title and the taskbar. That line is shared with the adding
// progress and the drop hint, so m_adding must be up to date before it is redrawn.
void frmMain::wireControls()
{
    connect(cmdClose, &QPushButton::clicked, this, &frmMain::cmdClose_Click);
    connect(cmdMinimize, &QPushButton::clicked, this, &frmMain::cmdMinimize_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
    connect(cmdChangeFormat, &QPushButton::clicked, this, &frmMain::cmdChangeFormat_Click);
    connect(cmdCloseHelp, &QPushButton::clicked, this, &frmMain::cmdCloseHelp_Click);
    connect(MyButton1, &QPushButton::clicked, this, &frmMain::MyButton1_Click);
    connect(m_format, &FormatPanel::defaultsRequested, this, [this] {
        CRegister reg(m_store);
        m_settings->restoreDefaults(reg);
    });
    connect(frMain, &MyFrame::surfacePressed, this, [this](QMouseEvent *) { DragForm(); });

    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(false); });
    connect(cmdConvertSelected, &QPushButton::clicked, this, [this] { cmdConvert_Click(true); });
    connect(m_batch, &BatchConverter::stopped, this, &frmMain::restoreConvertButtons);
    connect(m_batch, &BatchConverter::finished, this, &frmMain::onBatchFinished);
    connect(chkShutdown, &QCheckBox::toggled, m_batch, &BatchConverter::setShutdownAfterConversion);
    connect(cmbJobs, &QComboBox::currentIndexChanged, m_batch,
            [this](int choice) { m_batch->setJobsChoice(choice); });
    // The signal fires only on a change, so the choice already showing has to be handed over once
    // by hand.
    m_batch->setJobsChoice(cmbJobs->currentIndex());
    // The format and folder as they stand when each file starts.
    m_batch->setOptionsProvider([this] {
        // Asked again for each file, so a change of format during a batch would reach the files
        // not yet started.
        const ConversionOptions o = m_format->GetParamaters();
        return BatchConversionOptions{o.text, o.arguments, o.extension};
    });
    m_batch->setOutputFolderProvider([this] {
        return OutputFolderChoice{optSameFolder->isChecked(), txtOutPath->text()};
    });

    connect(cmdPlay, &QPushButton::clicked, this, &frmMain::PlayHighlightedFile);
    // Anywhere on the grid, the empty part below the rows too.
    connect(Grid, &FileGrid::gridDoubleClicked, this, [this] {
        if (cmdPlay->isEnabled())
            PlayHighlightedFile();
    });

    // clicked, not toggled: the two resets below untick the box from code, and with toggled that
    // would also untick every row in the list.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool ticked) { m_list->selectAll(ticked); });
    connect(cmdRemove, &QPushButton::clicked, m_list, &FileListModel::removeSelected);
    connect(m_list, &FileListModel::selectAllReset, this, [this] { chkSelectAll->setChecked(false); });
    connect(m_adder, &FileAdder::selectAllReset, this, [this] { chkSelectAll->setChecked(false); });

    // One switch toggles both buttons, so the slot runs twice. That does no harm, as it only reads
    // the current choice and sets the fields to match.
    connect(optSameFolder, &QRadioButton::toggled, this, &frmMain::onOutputOptionChanged);
    connect(optOtherFolder, &QRadioButton::toggled, this, &frmMain::onOutputOptionChanged);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::cmdBrowse_Click);

    connect(cmdAddVideoFile, &QPushButton::clicked, this, &frmMain::cmdAddVideoFile_Click);
    connect(cmdAddFolder, &QPushButton::clicked, this, &frmMain::cmdAddFolder_Click);
    connect(Grid, &FileGrid::filesDropped, m_adder, &FileAdder::addDroppedFiles);
    connect(m_adder, &FileAdder::busyChanged, this, &frmMain::onAddingBusy);
    connect(m_adder, &FileAdder::progress, this, [this](int done, int total) {
        lblAdding->setText(FileAdder::progressText(done, total));
    });
    connect(cmdCancelAdd, &QPushButton::clicked, m_adder, &FileAdder::cancel);

    // The batch's progress moves with every report; the line follows a few
    // times a second.
    m_feedbackTimer = new QTimer(this);
    m_feedbackTimer->setSingleShot(true);
    m_feedbackTimer->setInterval(250);
    connect(m_feedbackTimer, &QTimer::timeout, this, &frmMain::showBatchFeedback);
    connect(m_feedback, &BatchFeedback::changed, this, [this] {
        // A running timer is left alone. Restarting it on each report would push the update back
        // for as long as reports come faster than every 250 ms; this way the line is redrawn about
        // four times a second at most.
        if (!m_feedbackTimer->isActive())
            m_feedbackTimer->start();
    });
    connect(m_feedback, &BatchFeedback::ended, this, &frmMain::onFeedbackEnded);
    // Files added or removed after a batch put its summary away: the drop
    // hint is back.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_list, signal, this, [this] { dismissSummary(); });
    // Connected apart from the two above because modelReset has no row arguments and so is a
    // different pointer type.
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] { dismissSummary(); });
    // A file taken or ended moves the line's count at once.
    connect(m_batch, &BatchConverter::fileStarted, this, &frmMain::showBatchFeedback);
    connect(m_batch, &BatchConverter::fileFinished, this, &frmMain::showBatchFeedback);

    buildShortcuts();
    // Comes last because it may resume the saved watch, whose files need the adder and batch
    // connections made above. Qt also calls slots in the order of connection, so on finished the
    // convert buttons are restored before the queue actions are refreshed.
    buildQueueControls();
}

void frmMain::buildShortcuts()
{
    // A shortcut does what a click on its button does, and only when that
    // button could be clicked (not during a batch, not under a panel).
    auto clickOn = [this](const QKeySequence &keys, QAbstractButton *button, Qt::ShortcutContext context) {
        // A widget-context shortcut listens to the focus of its parent, so that kind must hang on
        // the grid itself.
        auto *shortcut = new QShortcut(keys, context == Qt::WidgetShortcut ? static_cast<QWidget *>(Grid) : this);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // Both tests take the parents into account: a button inside a hidden or disabled frame
            // does not react to its key either.
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        return shortcut;
    };
    clickOn(QKeySequence(Qt::CTRL | Qt::Key_O), cmdAddVideoFile, Qt::WindowShortcut)
        ->setObjectName(QStringLiteral("scAddVideoFile"));
    clickOn(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), cmdAddFolder, Qt::WindowShortcut)
        ->setObjectName(QStringLiteral("scAddFolder"));
    clickOn(QKeySequence(Qt::Key_F1), MyButton1, Qt::WindowShortcut)->setObjectName(QStringLiteral("scHelp"));
    clickOn(QKeySequence(Qt::CTRL | Qt::Key_Q), cmdClose, Qt::WindowShortcut)->setObjectName(QStringLiteral("scClose"));

    // With no context set, this works anywhere in the window, whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("scClosePanel"));
    connect(escape, &QShortcut::activated, this, &frmMain::closeRaisedPanel);

    auto *remove = new QShortcut(QKeySequence(Qt::Key_Delete), Grid);
    remove->setObjectName(QStringLiteral("scRemoveHighlighted"));
    // Limited to the grid's own focus, so that Delete in the output path field erases text and not
    // rows.
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &frmMain::removeHighlightedRows);
}

void frmMain::closeRaisedPanel()
{
    // The slide knows only the panel it last moved, and there may be none yet, hence the null test
    // below.
    MyFrame *panel = m_slide->frame();
    // Up, or on its way up: a panel on its way down is already closing.
    if (!panel || !panel->isVisible() || m_slide->state() == QLatin1String("Edit Frame 2 Down"))
        return;
    // The panels close by their own routes: the about panel as if its button were clicked, the
    // format panel by saving. Escape therefore keeps the format choices and does not discard them.
    if (panel == frAbout)
        cmdCloseHelp->click();
    else if (panel == frFormats)
        m_format->saveAndClose();
}

// Removes the highlighted rows, while cmdRemove removes those the model holds as selected. The
// button's enabled state is borrowed as the lock, so rows cannot go away under a batch that has
// disabled it.
void frmMain::removeHighlightedRows()
{
    if (!cmdRemove->isEnabled())
        return;
    const QList<int> rows = highlightedRows();
    if (rows.isEmpty())
        return;
    m_list->removeRowsAt(rows);
}

// Watches the three link labels and makes a click out of a press and a release. Events are never
// swallowed here; the base class gives the answer.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A link opens as a click: the left button released over the link it
    // went down on.
    auto *link = qobject_cast<QLabel *>(watched);
    // The type first: only these events are mouse events to cast to.
    const bool button = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (button && link && (link == lblFFmpeg || link == lblWebSite || link == lblOpenFolder)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_pressedLink = link;
        } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // Qt sends the release to the label that was pressed even when the pointer has left
            // it, so the position is checked too. Dragging off the link before letting go cancels
            // the click.
            const bool clicked = m_pressedLink == link && link->rect().contains(mouse->position().toPoint());
            // Forgotten on every left release, whether or not it counted, so that an old press
            // cannot pair with a later release.
            m_pressedLink = nullptr;
            if (clicked && link == lblFFmpeg)
                m_opener->open(QUrl(ffmpegAddress()));
            else if (clicked && link == lblOpenFolder)
                openOutputFolder();
            else if (clicked)
                lblWebSite_Click();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- batch

void frmMain::SetControlsEnabled(bool enabled)
{
    // The two convert buttons are left out because one of them has to stay usable as Stop; the
    // callers set them. cmdClose and cmdMinimize are not locked either.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdChangeFormat, cmdRemove, cmdPlay, cmdBrowse, optSameFolder,
                                                       optOtherFolder, chkSelectAll, cmdAddFolder, chkSubFolders,
                                                       cmdAddVideoFile, cmdAbout})
        w->setEnabled(enabled);
}

// Each convert button is both start and stop, and its text is the only record of which. Starting
// locks the controls and turns the pressed button into Stop; pressing it again ends the batch and
// puts everything back.
void frmMain::cmdConvert_Click(bool selectedOnly)
{
    MyButton *pressed = selectedOnly ? cmdConvertSelected : cmdConvert;
    // Compared with the same translated text that is set below, so the test holds in any language;
    // the two must stay the same.
    if (pressed->text() == tr(kStop)) {
        m_batch->stop();
        restoreConvertButtons();
        return;
    }
    // A stopped batch may still be winding down its last file.
    if (m_batch->isConverting())
        return;
    // Handled before the buttons change, since there is no batch to stop and nothing to restore.
    if (m_list->rowCount() == 0) {
        m_batch->ConvertBatch(selectedOnly); // tells the user the list is empty
        return;
    }
    // Nothing chosen at all names no container: refused before any encoder starts.
    if (m_format->outputExtension().isEmpty()) {
        showMessage(MessageKind::Exclamation,
                    tr("No output format is chosen, Please choose an output format in step 2"));
        return;
    }
    MyButton *other = selectedOnly ? cmdConvert : cmdConvertSelected;
    // The buttons are changed before ConvertBatch, so that a batch ending or stopping during the
    // call restores them afterwards and is not overwritten.
    pressed->setText(tr(kStop));
    SetControlsEnabled(false);
    other->setEnabled(false);
    // The toggled connection passes on later changes; this hands over the state at the start.
    m_batch->setShutdownAfterConversion(chkShutdown->isChecked());
    // A refused start may send no finished signal, so the controls are unlocked here.
    if (!m_batch->ConvertBatch(selectedOnly))
        restoreConvertButtons();
}

// Reached from a press of Stop, from stopped, from finished and from a refused start, often more
// than once for one batch. It sets fixed values, so repeats change nothing.
void frmMain::restoreConvertButtons()
{
    cmdConvert->setText(tr(kConvertAll));
    cmdConvertSelected->setText(tr(kConvertSelected));
    SetControlsEnabled(true);
    cmdConvert->setEnabled(true);
    cmdConvertSelected->setEnabled(true);
}

void frmMain::onBatchFinished(bool)
{
    // The batch itself asks the session ender when the box is ticked.
    restoreConvertButtons();
}

// ---------------------------------------------------------------- files and folders

void frmMain::onOutputOptionChanged()
{
    const bool other = optOtherFolder->isChecked();
    cmdBrowse->setEnabled(other);
    txtOutPath->setEnabled(other);
}

void frmMain::cmdBrowse_Click()
{
    BrowseForFolder(this, tr("Select folder to add"), true, [this](const QString &folder) {
        // An empty folder leaves the path as it was.
        if (!folder.isEmpty())
            txtOutPath->setText(folder);
    });
}

void frmMain::cmdAddVideoFile_Click()
{
    addFilesFromDialog(this, m_adder);
}

void frmMain::cmdAddFolder_Click()
{
    addFolderFromDialog(this, m_adder, folderListingOptions());
}

void frmMain::onAddingBusy(bool busy)
{
    // showBatchFeedback at the end reads this flag to decide whether the batch line, the link and
    // the hint may show.
    m_adding = busy;
    lblAdding->setVisible(busy);
    cmdCancelAdd->setVisible(busy);
    // Sets the text at once; otherwise the label would show the last run's count until the first
    // progress report.
    if (busy)
        lblAdding->setText(FileAdder::progressText(m_adder->doneCount(), m_adder->totalCount()));
    showBatchFeedback();
}

// ---------------------------------------------------------------- batch feedback

void frmMain::showBatchFeedback()
{
    // A direct call makes a waiting update needless, so it is dropped.
    m_feedbackTimer->stop();
    const bool running = m_feedback->running();
    QString line;
    if (running)
        line = m_feedback->lineText();
    else if (m_feedback->hasSummary())
        line = m_feedback->summaryText();
    // The adding progress wins while files come in; the drop hint stands
    // when there is nothing else to say.
    lblBatch->setText(line);
    // The link is placed by the label's width, so the label must take the size of its new text
    // first.
    lblBatch->adjustSize();
    lblBatch->setVisible(!m_adding && !line.isEmpty());
    // The link goes with a summary only, and only when there is an output whose folder can be
    // opened.
    const bool link = !running && !line.isEmpty() && !m_feedback->lastOutput().isEmpty();
    // Leaves a gap of two spaces: with the label at 100, 200 wide and a space of 4, the link
    // starts at 308.
    lblOpenFolder->move(lblBatch->x() + lblBatch->width() + lblBatch->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2,
                        lblBatch->y());
    lblOpenFolder->setVisible(!m_adding && link);
    Label9->setVisible(!m_adding && line.isEmpty());

    if (running) {
        const int percent = m_feedback->percent();
        setWindowTitle(m_feedback->paused() ? tr("Paused - %1% - Kestrovid").arg(percent)
                                            : tr("%1% - Kestrovid").arg(percent));
        // The taskbar takes a fraction, so 42 becomes 0.42. Dividing by a whole 100 would give 0
        // until the very end.
        m_taskbar->setProgress(percent / 100.0);
    }
}

void frmMain::dismissSummary()
{
    // Rows that change during a batch do not touch its line; only a summary left standing is put
    // away.
    if (m_feedback->running() || !m_feedback->hasSummary())
        return;
    m_feedback->dismissSummary();
    showBatchFeedback();
}

void frmMain::onFeedbackEnded()
{
    // showBatchFeedback sets the title and the taskbar only while running, so both are cleared
    // here.
    setWindowTitle(QStringLiteral("Kestrovid"));
    m_taskbar->setProgress(std::nullopt);
    showBatchFeedback();
    // With the window in front, the summary in the line is notice enough.
    if (!m_feedback->hasSummary() || isActiveWindow())
        return;
    // In the background: the desktop says so, and the window asks for a look.
    // A click on the notice opens the folder of the last file converted, as the line's link does.
    Notifier::Action open;
    // The notice can outlast the window, so the action holds a guarded pointer and does nothing
    // once the window is gone. With no output, the notice carries no action.
    if (!m_feedback->lastOutput().isEmpty())
        open = {tr("Open output folder"), [window = QPointer<frmMain>(this)] {
                    if (window)
                        window->openOutputFolder();
                }};
    m_notifier->notify(QStringLiteral("Kestrovid"), m_feedback->summaryText(), open);
    QApplication::alert(this);
}

void frmMain::openOutputFolder()
{
    const QString output = m_feedback->lastOutput();
    if (output.isEmpty())
        return;
    // The folder of the file is opened, not the file: for D:/out/a.mp4 that is D:/out.
    m_opener->open(QUrl::fromLocalFile(QFileInfo(output).absolutePath()));
}
