// The main window: its parts, the batch's start and end, saving on close.
#include "frmMain.h"

#include "FolderWatch.h"
#include "Settings.h"

#include "BatchConverter.h"
#include "BatchFeedback.h"
#include "DataPaths.h"
#include "Translations.h"
#include "DocumentOpener.h"
#include "HelpWindow.h"
#include "FileAdder.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "FormatPanel.h"
#include "Messages.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "Notifier.h"
#include "PanelSlide.h"
#include "ProductPicture.h"
#include "SessionEnder.h"
#include "SettingsBinding.h"
#include "StoreHealth.h"
#include "TaskbarProgress.h"
#include "WindowFont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QUrl>
#include <QWindow>

#ifndef KESTROVID_MAKER_URL
#define KESTROVID_MAKER_URL ""
#endif

QString frmMain::uiFontFamily()
{
    return ::uiFontFamily();
}

QString frmMain::configuredMakerAddress()
{
    return QStringLiteral(KESTROVID_MAKER_URL).trimmed();
}

QString frmMain::makerAddress()
{
    const QString configured = configuredMakerAddress();
    if (!configured.isEmpty())
        return configured;
    return QUrl::fromLocalFile(translations::localizedDataFile(QStringLiteral("Help.html"))).toString();
}

QString frmMain::webSiteCaption(const QString &configured)
{
    if (configured.isEmpty())
        return tr("Help");
    QString shown = configured;
    shown.remove(QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://")));
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    return shown;
}

QString frmMain::ffmpegAddress()
{
    return QStringLiteral("https://ffmpeg.org/");
}

QString frmMain::applicationFolder()
{
    return datapaths::dataFolder();
}

frmMain::frmMain(QWidget *parent)
    : frmMain(StoreLocation(), parent)
{
}

frmMain::frmMain(const StoreLocation &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kestrovid"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(productIcon());
    setFont(uiFont(8.25));

    m_ownOpener = std::make_unique<DesktopOpener>();
    m_opener = m_ownOpener.get();
    m_ownEnder = std::make_unique<SystemSessionEnder>();
    m_ownNotifier = std::make_unique<FreedesktopNotifier>(QStringLiteral("Kestrovid"), QStringLiteral("kestrovid"));
    m_notifier = m_ownNotifier.get();
    m_ownTaskbar = std::make_unique<LauncherEntryProgress>();
    m_taskbar = m_ownTaskbar.get();

    m_list = new FileListModel(this);
    m_batch = new BatchConverter(m_list, this);
    m_batch->setSessionEnder(m_ownEnder.get());
    m_adder = new FileAdder(m_list, this);
    m_feedback = new BatchFeedback(m_batch, this);

    buildControls();
    m_settings = std::make_unique<SettingsBinding>(
        SettingsBinding::FolderControls{optOtherFolder, optSameFolder, txtOutPath, cmdBrowse, chkSubFolders}, m_format,
        cmbJobs, cmbSegments);

    // Start-up, in this order: the marker that says the program runs, the
    // layout, then the catalogs, and last the saved choices, which select
    // entries in the lists the catalogs filled.
    m_marker = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("holmbrakeekestrovid")));
    (void)m_marker->tryLock(0); // only a mark: a second copy runs all the same
    InitWindowLayout();
    LoadPresetsAndSettings();
    wireControls();
    startSessionList();
}

frmMain::~frmMain()
{
    // A window gone without a close (a test's) leaves no list behind.
    if (m_session)
        m_session->endCleanly();
    // The batch goes first: ending it ends its encoder, and nothing it does
    // on the way may reach the services below.
    delete m_adder;
    delete m_feedback;
    delete m_batch;
}

void frmMain::setOpener(DocumentOpener *opener)
{
    m_opener = opener ? opener : m_ownOpener.get();
}

void frmMain::setNotifier(Notifier *notifier)
{
    m_notifier = notifier ? notifier : m_ownNotifier.get();
}

void frmMain::setTaskbarProgress(TaskbarProgress *taskbar)
{
    m_taskbar = taskbar ? taskbar : m_ownTaskbar.get();
}

DocumentOpener *frmMain::opener() const
{
    return m_opener;
}

void frmMain::setSessionEnder(SessionEnder *ender)
{
    m_batch->setSessionEnder(ender ? ender : m_ownEnder.get());
}

SessionEnder *frmMain::sessionEnder() const
{
    return m_batch->sessionEnder();
}

FolderListingOptions frmMain::folderListingOptions() const
{
    return FolderListingOptions{chkSubFolders->isChecked()};
}

bool frmMain::isConverting() const
{
    return m_batch->isConverting();
}

// ---------------------------------------------------------------- window

void frmMain::cmdClose_Click()
{
    if (m_batch->isConverting()) {
        showMessage(MessageKind::Exclamation, tr("Please Stop Conversion first."));
        return;
    }
    close();
}

void frmMain::cmdMinimize_Click()
{
    showMinimized();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Whatever asks for the close, the choices are kept and the close goes on.
    // A batch still running stops, so its encoder ends and leaves no file;
    // a batch ended this way never switches the machine off.
    // The list on disk: a close during a batch keeps it as it stands, for
    // the next start to offer; any other close leaves nothing to restore.
    if (m_batch->isConverting()) {
        if (m_session)
            m_session->endInterrupted();
        m_batch->setShutdownAfterConversion(false);
        m_batch->stop();
    } else if (m_session) {
        m_session->endCleanly();
    }
    SaveSettings();
    event->accept();
}

void frmMain::DragForm()
{
    if (QWindow *w = windowHandle())
        w->startSystemMove();
}

// ---------------------------------------------------------------- panels

QTimer *frmMain::animationTimer() const
{
    return m_slide->timer();
}

QWidget *frmMain::movingFrame() const
{
    return m_slide->frame();
}

int frmMain::moveStep() const
{
    return m_slide->step();
}

int frmMain::moveInterval() const
{
    return m_slide->interval();
}

QString frmMain::moveState() const
{
    return m_slide->state();
}

void frmMain::cmdChangeFormat_Click()
{
    m_slide->open(frFormats);
}

void frmMain::cmdAbout_Click()
{
    m_slide->open(frAbout);
}

void frmMain::cmdCloseHelp_Click()
{
    AnimateFrame(PanelSlide::downDirection());
}

void frmMain::AnimateFrame(const QString &direction)
{
    m_slide->animate(direction);
}

void frmMain::tmrAnimate_Timer()
{
    m_slide->tick();
}

// ---------------------------------------------------------------- playback, help

void frmMain::PlayHighlightedFile()
{
    if (m_list->rowCount() == 0)
        return;
    QItemSelectionModel *sel = Grid->selectionModel();
    const QModelIndex active = Grid->currentIndex();
    if (active.isValid()) {
        sel->select(m_list->index(active.row(), FileListModel::ColFilePath), QItemSelectionModel::Select);
        sel->select(active, QItemSelectionModel::Select);
    }
    int lowest = -1;
    const QModelIndexList cells = sel->selectedIndexes();
    for (const QModelIndex &i : cells)
        lowest = qMax(lowest, i.row());
    if (lowest < 0)
        return;
    PlayFile(m_list->row(lowest).FilePath);
}

void frmMain::PlayFile(const QString &sFilePath)
{
    playWithOpener(m_opener, sFilePath);
}

void frmMain::MyButton1_Click()
{
    openHelp(m_opener, this, m_scheme);
}

void frmMain::lblWebSite_Click()
{
    // Without a web address of the maker the link is the help page.
    if (configuredMakerAddress().isEmpty())
        MyButton1_Click();
    else
        m_opener->open(QUrl(makerAddress()));
}

// ---------------------------------------------------------------- settings

void frmMain::LoadPresetsAndSettings()
{
    // Each loader tells the user of its own failure; start-up goes on.
    m_format->LoadPresets();
    m_format->LoadCodecs();
    checkStore();
    // Last: it selects entries in the lists the loaders filled.
    CRegister reg(m_store);
    m_settings->load(reg);
}

void frmMain::checkStore()
{
    // A file that is no store is kept aside before anything is written over
    // it; one that cannot be written is said now, not lost at the close.
    const QString file = m_store.filePath();
    if (file.isEmpty())
        return;
    if (const QString why = storehealth::damage(file); !why.isEmpty()) {
        QString reason;
        const QString backup = storehealth::moveAside(file, &reason);
        if (backup.isEmpty()) {
            m_storeKept = true; // never written over
            showMessage(MessageKind::Exclamation, storehealth::notMovedText(file, why, reason));
            return;
        }
        showMessage(MessageKind::Exclamation, storehealth::movedAsideText(file, why, backup));
    }
    if (const QString problem = storehealth::writeProblem(file); !problem.isEmpty())
        showMessage(MessageKind::Exclamation, storehealth::cannotSaveText(problem));
}

void frmMain::SaveSettings()
{
    if (m_storeKept)
        return;
    CRegister reg(m_store);
    m_settings->save(reg);
    AppSettings watch;
    watch.watchFolder.set(m_watch && m_watch->isWatching() ? m_watch->folder() : QString());
    watch.watchSubFolders.set(m_watch && m_watch->isWatching() && m_watch->recursive());
    watch.save(reg, AppSettings::WatchPart);
}
