#pragma once

#include "CRegister.h"
#include "ColorScheme.h"
#include "FolderListing.h"
#include "SessionList.h"

#include <QLockFile>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

class BatchConverter;
class BatchFeedback;
class DocumentOpener;
class FolderWatch;
class FileAdder;
class FileGrid;
class FileListModel;
class FormatPanel;
class LineControl;
class MyButton;
class MyFrame;
class Notifier;
class PanelSlide;
class SessionEnder;
class SettingsBinding;
class TaskbarProgress;

// The program's only window: the three steps on frMain, the file grid, and
// the format and About panels that slide up over it. The class is spread
// over three files: frmMain.cpp (start-up, services, window and playback),
// frmMainLayout.cpp (the controls and their places) and frmMainWiring.cpp
// (the subsystems and controls connected, and the handlers). The slide of
// the panels is PanelSlide's; the colours are ColorScheme's.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    // The choices are loaded from, and saved to, the settings store at
    // `store` (the usual place when none is given).
    explicit frmMain(QWidget *parent = nullptr);
    explicit frmMain(const StoreLocation &store, QWidget *parent = nullptr);
    ~frmMain() override;

    // Replaceable services (not owned; nullptr brings back the real ones).
    void setOpener(DocumentOpener *opener);
    void setSessionEnder(SessionEnder *ender);
    DocumentOpener *opener() const;
    SessionEnder *sessionEnder() const;
    // Who tells the desktop that a batch has ended while the window is in
    // the background, and who shows the batch on the task bar.
    void setNotifier(Notifier *notifier);
    void setTaskbarProgress(TaskbarProgress *taskbar);
    Notifier *notifier() const { return m_notifier; }
    TaskbarProgress *taskbarProgress() const { return m_taskbar; }
    BatchFeedback *batchFeedback() const { return m_feedback; }
    // The list kept on disk while the window runs (null when another window keeps it).
    SessionList *sessionList() const { return m_session; }

    FileListModel *fileList() const { return m_list; }
    // Watches folder (with its sub-folders too when asked) from now on:
    // each new video in it is added once it has stopped growing and
    // converted with the current format; saved with the settings.
    void startWatching(const QString &folder, bool subFolders);
    void stopWatching();
    FolderWatch *folderWatch() const { return m_watch; }
    BatchConverter *batch() const { return m_batch; }
    FileAdder *adder() const { return m_adder; }
    FormatPanel *formatPanel() const { return m_format; }

    const ColorScheme &colorScheme() const { return m_scheme; }

    // Panel slide. "EDIT_FRAME_UP" or "EDIT_FRAME_DOWN"; other texts only
    // restart the timer.
    void AnimateFrame(const QString &direction);
    // One tick of tmrAnimate; public so a test can step the slide.
    void tmrAnimate_Timer();
    QTimer *animationTimer() const;
    QWidget *movingFrame() const;
    int moveStep() const;
    int moveInterval() const;
    QString moveState() const;

    void PlayHighlightedFile();
    void PlayFile(const QString &sFilePath);
    void SetControlsEnabled(bool enabled);
    bool isConverting() const;
    // How "Add Folder..." lists a folder: with its sub-folders when
    // "Include sub-folders" is ticked.
    FolderListingOptions folderListingOptions() const;

    // The maker's web address as the build sets it (KESTROVID_MAKER_URL;
    // empty when not set).
    static QString configuredMakerAddress();
    // What the About panel's lblWebSite opens: that address, or the
    // installed Help page when there is none.
    static QString makerAddress();
    // lblWebSite's text for a configured address: "Help" for none, else the
    // address without its scheme and trailing "/".
    static QString webSiteCaption(const QString &configured);
    // FFmpeg's web address.
    static QString ffmpegAddress();
    // The application folder (where the catalogs and the help page lie).
    static QString applicationFolder();
    // The window's fixed size in logical pixels.
    static QSize windowSize();
    // "Tahoma" where installed, else the system's sans-serif family.
    static QString uiFontFamily();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMainFrame();
    void buildAboutFrame();
    void buildFormatsFrame();
    void InitWindowLayout();
    bool SetupGrid();
    void wireControls();

    void cmdClose_Click();
    void cmdMinimize_Click();
    void cmdAbout_Click();
    void cmdChangeFormat_Click();
    void cmdCloseHelp_Click();
    void MyButton1_Click();
    void lblWebSite_Click();
    void buildShortcuts();
    // Esc: the close button of the panel that is up, if any.
    void closeRaisedPanel();
    // Delete on the grid: the highlighted rows leave the list.
    void removeHighlightedRows();
    void cmdConvert_Click(bool selectedOnly);
    void restoreConvertButtons();
    void onBatchFinished(bool anyStarted);
    void cmdBrowse_Click();
    void cmdAddVideoFile_Click();
    void cmdAddFolder_Click();
    void onOutputOptionChanged();
    void onAddingBusy(bool busy);
    // The batch line beside step 1 (or the drop hint), the title and the
    // task bar, as the batch stands.
    void showBatchFeedback();
    void onFeedbackEnded();
    // The list changed after a batch: the summary gives way to the drop hint.
    void dismissSummary();
    void openOutputFolder();
    // Pause, resume and stop of files (frmMainQueue.cpp).
    void buildQueueControls();
    void updateQueueActions();
    // The list kept on disk: claimed and read at start, offered back after
    // an unclean end, kept from then on.
    void startSessionList();
    void offerRestore();
    // The watched folder: new videos in it are added and converted.
    void buildWatchControls();
    void updateWatchLine();
    void updateWatchExclusions();
    void onWatchedFilesAdded();
public:
    // The offer's text: "12 files from the last session, 5 converted, 1 interrupted".
    static QString restoreOfferText(const SessionList::LeftOver &found);

private:
    // The rows shown highlighted: those of the grid's selection.
    QList<int> highlightedRows() const;
    void DragForm();
    void LoadPresetsAndSettings();
    void SaveSettings();
    // Moves a damaged store aside, and says once when the choices cannot be saved.
    void checkStore();

    std::unique_ptr<QLockFile> m_marker;

    // Panels.
    MyFrame *frMain = nullptr;
    MyFrame *frFormats = nullptr;
    MyFrame *frAbout = nullptr;
    MyFrame *MyFrame1 = nullptr;
    FormatPanel *m_format = nullptr;

    // Controls of frMain.
    MyButton *cmdAbout = nullptr, *MyButton1 = nullptr, *cmdMinimize = nullptr, *cmdClose = nullptr;
    MyButton *cmdAddVideoFile = nullptr, *cmdAddFolder = nullptr, *cmdRemove = nullptr, *cmdPlay = nullptr;
    MyButton *cmdBrowse = nullptr, *cmdChangeFormat = nullptr, *cmdConvertSelected = nullptr, *cmdConvert = nullptr;
    MyButton *cmdCancelAdd = nullptr;
    QLabel *lblFormat = nullptr, *Label9 = nullptr, *lblAdding = nullptr;
    QLabel *lblBatch = nullptr, *lblOpenFolder = nullptr; // the batch line and its "Open output folder"
    FileGrid *Grid = nullptr;
    QCheckBox *chkSelectAll = nullptr, *chkShutdown = nullptr, *chkSubFolders = nullptr;
    QComboBox *cmbJobs = nullptr; // "Conversions at once": Auto, 1 ... 4
    QComboBox *cmbSegments = nullptr; // "Segments of a file": Auto, Off, 2 ... 8
    QRadioButton *optSameFolder = nullptr, *optOtherFolder = nullptr;
    QLineEdit *txtOutPath = nullptr;

    // The grid's context menu and the queue's keys.
    QAction *actPause = nullptr, *actResume = nullptr, *actStopFile = nullptr, *actPauseAll = nullptr;
    QAction *actTogglePause = nullptr;
    QAction *actWatchFolder = nullptr, *actStopWatching = nullptr;
    QLabel *lblWatch = nullptr; // the line under the grid that names the watched folder
    FolderWatch *m_watch = nullptr;
    bool m_watchAdding = false; // the watch gave the adder files: a batch starts for them

    // Controls of frAbout.
    QLabel *lblVer = nullptr, *lblWebSite = nullptr, *lblFFmpeg = nullptr;
    QLabel *m_pressedLink = nullptr; // the link a left button went down on
    MyButton *cmdCloseHelp = nullptr;

    StoreLocation m_store;
    bool m_storeKept = false; // a damaged store that could not be moved aside
    ColorScheme m_scheme;
    PanelSlide *m_slide = nullptr;
    std::unique_ptr<SettingsBinding> m_settings;

    FileListModel *m_list = nullptr;
    BatchConverter *m_batch = nullptr;
    FileAdder *m_adder = nullptr;
    BatchFeedback *m_feedback = nullptr;
    QTimer *m_feedbackTimer = nullptr; // gathers quick changes into one update
    SessionList *m_session = nullptr;
    SessionList::LeftOver m_leftOver; // what the offer is about, until answered
    bool m_adding = false;

    std::unique_ptr<DocumentOpener> m_ownOpener;
    DocumentOpener *m_opener = nullptr;
    std::unique_ptr<SessionEnder> m_ownEnder;
    std::unique_ptr<Notifier> m_ownNotifier;
    Notifier *m_notifier = nullptr;
    std::unique_ptr<TaskbarProgress> m_ownTaskbar;
    TaskbarProgress *m_taskbar = nullptr;
};
