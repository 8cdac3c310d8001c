// The window's queue control: pause, resume and stop of single files from
// the grid's context menu and the Space key, Pause all / Resume all (Ctrl+P),
// and the list kept on disk and offered back after an unclean end.
#include "frmMain.h"

#include "BatchConverter.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "Messages.h"
#include "SessionList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QItemSelectionModel>
#include <QMenu>

void frmMain::buildQueueControls()
{
    auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    actPause = action("actPause", QStringLiteral("Pause"));
    actResume = action("actResume", QStringLiteral("Resume"));
    actStopFile = action("actStopFile", QStringLiteral("Stop this file"));
    actPauseAll = action("actPauseAll", QStringLiteral("Pause all"));
    // Space on the highlighted rows: pause them, or resume them when all are paused.
    actTogglePause = action("actTogglePause", QStringLiteral("Pause or resume"));
    actTogglePause->setShortcut(QKeySequence(Qt::Key_Space));
    actTogglePause->setShortcutContext(Qt::WidgetShortcut);
    Grid->addAction(actTogglePause);
    actPauseAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actPauseAll->setShortcutContext(Qt::WindowShortcut);
    actPauseAll->setShortcutVisibleInContextMenu(true);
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
        updateQueueActions();
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuGrid"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(actPause);
        menu->addAction(actResume);
        menu->addAction(actStopFile);
        menu->addSeparator();
        menu->addAction(actPauseAll);
        menu->popup(Grid->viewport()->mapToGlobal(at));
    });

    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::pauseChanged, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::fileStarted, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::fileFinished, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::started, this, &frmMain::updateQueueActions);
    connect(m_batch, &BatchConverter::finished, this, &frmMain::updateQueueActions);
    updateQueueActions();
}

QList<int> frmMain::highlightedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = Grid->selectionModel()->selectedRows(FileListModel::ColFilePath);
    for (const QModelIndex &index : selected)
        rows << index.row();
    return rows;
}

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
    actPauseAll->setEnabled(converting && !m_batch->isStopRequested());
    actPauseAll->setText(m_batch->isPaused() ? QStringLiteral("Resume all") : QStringLiteral("Pause all"));
}

// ---------------------------------------------------------------- the list kept on disk

void frmMain::startSessionList()
{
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
    m_leftOver = m_session->readLeftOver();
    const QString aside = m_session->damagedMovedTo();
    if (!aside.isEmpty())
        QTimer::singleShot(0, this, [aside] {
            showMessage(MessageKind::Exclamation,
                        QStringLiteral("The list of the last session could not be read. It was moved to %1.")
                            .arg(QDir::toNativeSeparators(aside)));
        });
    if (m_leftOver.present())
        QTimer::singleShot(0, this, &frmMain::offerRestore); // once the window is up
    else
        m_session->start();
}

QString frmMain::restoreOfferText(const SessionList::LeftOver &found)
{
    QString text = QStringLiteral("%1 files from the last session, %2 converted, %3 interrupted")
                       .arg(found.rows.size())
                       .arg(found.converted)
                       .arg(found.interrupted);
    if (found.vanished > 0)
        text += QStringLiteral(", %1 no longer there").arg(found.vanished);
    return text + QStringLiteral(".\nRestore them?");
}

void frmMain::offerRestore()
{
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Kestrovid"), restoreOfferText(m_leftOver),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("msgRestore"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setAttribute(Qt::WA_DeleteOnClose);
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
