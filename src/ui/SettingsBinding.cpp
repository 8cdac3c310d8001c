// Binds the saved settings to the window's folder controls, format panel and lists.
#include "SettingsBinding.h"

#include "FormatPanel.h"
#include "Messages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

// An option button of an exclusive group cannot be switched off directly;
// a stored "False" for both must still show as neither chosen.
void setOption(QRadioButton *button, bool on)
{
    // A button already in the wanted state is left alone, so its exclusivity is not touched.
    if (!button || button->isChecked() == on)
        return;
    if (on) {
        // Exclusivity stays on here, so an exclusive group switches the other button off by
        // itself.
        button->setChecked(true);
        return;
    }
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    // Both the group and the button's own autoExclusive can hold a checked button down, so both
    // are lifted for the change and then put back as they were.
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

Settings::OutputFolderState folderFrom(const SettingsBinding::FolderControls &c)
{
    // A missing control leaves its field at the default of OutputFolderState.
    Settings::OutputFolderState f;
    if (c.other)
        f.optOtherFolder = c.other->isChecked();
    if (c.same)
        f.optSameFolder = c.same->isChecked();
    if (c.path)
        f.txtOutPath = c.path->text();
    f.pathControlsEnabled = c.path ? c.path->isEnabled() : true;
    return f;
}

bool complete(const SettingsBinding::FolderControls &c)
{
    // The browse button and the sub-folder box are not asked for, as the folder state takes
    // nothing from them.
    return c.other && c.same && c.path;
}

} // namespace

// Keeps plain pointers and owns none of the controls, so they must outlive the binding. Any of
// them may be nullptr.
SettingsBinding::SettingsBinding(const FolderControls &folder, FormatPanel *panel, QComboBox *jobs,
                                 QComboBox *segments)
    : m_folder(folder)
    , m_panel(panel)
    , m_jobs(jobs)
    , m_segments(segments)
{
}

QStringList segmentsEntries()
{
    return {QStringLiteral("Auto"), QStringLiteral("Off"), QStringLiteral("2"), QStringLiteral("4"),
            QStringLiteral("6"), QStringLiteral("8")};
}

SegmentsChoice segmentsChoiceOf(const QComboBox *list)
{
    return list ? SegmentsChoice::fromText(list->currentText()) : SegmentsChoice();
}

SettingsBinding SettingsBinding::fromNames(QWidget *root)
{
    FolderControls c;
    FormatPanel *panel = nullptr;
    QComboBox *jobs = nullptr;
    QComboBox *segments = nullptr;
    if (root) {
        // findChild() matches type and object name at any depth and gives nullptr when there is no
        // match, which leaves that control out.
        jobs = root->findChild<QComboBox *>(QStringLiteral("cmbJobs"));
        segments = root->findChild<QComboBox *>(QStringLiteral("cmbSegments"));
        c.other = root->findChild<QRadioButton *>(QStringLiteral("optOtherFolder"));
        c.same = root->findChild<QRadioButton *>(QStringLiteral("optSameFolder"));
        c.path = root->findChild<QLineEdit *>(QStringLiteral("txtOutPath"));
        c.browse = root->findChild<QAbstractButton *>(QStringLiteral("cmdBrowse"));
        c.subFolders = root->findChild<QAbstractButton *>(QStringLiteral("chkSubFolders"));
        // findChild() looks only at descendants, so the root itself is tried first.
        panel = qobject_cast<FormatPanel *>(root);
        if (!panel)
            panel = root->findChild<FormatPanel *>();
    }
    return SettingsBinding(c, panel, jobs, segments);
}

void SettingsBinding::load(CRegister &reg) const
{
    AppSettings saved;
    saved.load(reg); // the store read once
    // The controls' present state is the starting point that applyFolder() is given.
    Settings::OutputFolderState folder = folderFrom(m_folder);
    saved.applyFolder(folder);
    // Without a panel the format is still run through applyFormat(), on the initial state and an
    // empty catalog, and the result is not shown anywhere.
    FormatState format = m_panel ? m_panel->formatState() : FormatState::initial();
    const FormatCatalog empty;
    QStringList unusable;
    saved.applyFormat(format, m_panel ? m_panel->catalog() : empty, &unusable);
    if (!unusable.isEmpty())
        showMessage(MessageKind::Exclamation, unusableSavedFormatText(unusable));

    // The options in their order, then the path and what the chosen option allows.
    setOption(m_folder.other, folder.optOtherFolder);
    setOption(m_folder.same, folder.optSameFolder);
    if (m_folder.path) {
        m_folder.path->setText(folder.txtOutPath);
        m_folder.path->setEnabled(folder.pathControlsEnabled);
    }
    // The browse button follows the same flag as the path, so the two are enabled and disabled
    // together.
    if (m_folder.browse)
        m_folder.browse->setEnabled(folder.pathControlsEnabled);
    if (m_folder.subFolders)
        m_folder.subFolders->setChecked(saved.subFolders.value()); // off when the text does not fit

    // Before the summary, which stays the last step.
    if (m_jobs && saved.jobs.fits())
        m_jobs->setCurrentIndex(saved.jobs.value());
    else if (m_jobs)
        m_jobs->setCurrentIndex(qMax(m_jobs->currentIndex(), 0));
    if (m_segments) {
        // A count the list has no entry for (only kestrovid-cli takes any) shows Auto.
        const int at = m_segments->findText(saved.segments.text());
        // findText() gives -1 for an unknown text, which becomes entry 0.
        m_segments->setCurrentIndex(qMax(at, 0));
    }

    if (m_panel) {
        // ShowFormatSummary() takes no arguments, so the panel must have its new state first.
        m_panel->setFormatState(format);
        m_panel->ShowFormatSummary();
    }
}

void SettingsBinding::save(CRegister &reg) const
{
    // What is not bound keeps what the store holds.
    AppSettings saved;
    // Bit mask of the parts to write. With no panel, for example, FormatPart stays clear while the
    // others are set.
    int parts = 0;
    // The folder values go together: with one control missing, folderFrom() would supply a default
    // for it and that would be saved as a choice.
    if (complete(m_folder)) {
        saved.setFolder(folderFrom(m_folder));
        parts |= AppSettings::FolderPart;
    }
    if (m_panel) {
        saved.setFormat(m_panel->formatState());
        parts |= AppSettings::FormatPart;
    }
    if (m_folder.subFolders) {
        saved.subFolders.set(m_folder.subFolders->isChecked());
        parts |= AppSettings::SubFoldersPart;
    }
    // The index is -1 when nothing is selected, and the part is then skipped. The index itself is
    // what is stored, so the order of the list's entries must not change: index 0 is Auto and
    // index 3 is the entry "3".
    if (m_jobs && m_jobs->currentIndex() >= 0) {
        saved.jobs.set(m_jobs->currentIndex());
        parts |= AppSettings::JobsPart;
    }
    if (m_segments && m_segments->currentIndex() >= 0) {
        saved.segments.set(segmentsChoiceOf(m_segments));
        parts |= AppSettings::SegmentsPart;
    }
    // saved was never loaded from the store, so its unset parts hold only defaults and the mask
    // must keep them from being written.
    saved.save(reg, parts); // all parts in one write
}

void SettingsBinding::restoreDefaults(CRegister &reg) const
{
    // The delete has to come first, or load() would bring the old choices back.
    Settings::Delete(reg);
    load(reg);
}

void LoadSettings(QWidget *root, CRegister &reg)
{
    // The controls are looked up afresh on each call, so no pointers are kept between calls.
    SettingsBinding::fromNames(root).load(reg);
}

void LoadSettings(QWidget *root)
{
    CRegister reg;
    LoadSettings(root, reg);
}

void SaveSettings(QWidget *root, CRegister &reg)
{
    SettingsBinding::fromNames(root).save(reg);
}

void SaveSettings(QWidget *root)
{
    // The store object lives just for this call.
    CRegister reg;
    SaveSettings(root, reg);
}

void RestoreDefaults(QWidget *root, CRegister &reg)
{
    SettingsBinding::fromNames(root).restoreDefaults(reg);
}

void RestoreDefaults(QWidget *root)
{
    CRegister reg;
    RestoreDefaults(root, reg);
}
