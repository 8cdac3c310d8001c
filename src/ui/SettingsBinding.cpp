#include "SettingsBinding.h"

#include "FormatPanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

struct FolderControls
{
    QRadioButton *other = nullptr;
    QRadioButton *same = nullptr;
    QLineEdit *path = nullptr;
    QAbstractButton *browse = nullptr;

    explicit FolderControls(QWidget *root)
    {
        if (!root)
            return;
        other = root->findChild<QRadioButton *>(QStringLiteral("optOtherFolder"));
        same = root->findChild<QRadioButton *>(QStringLiteral("optSameFolder"));
        path = root->findChild<QLineEdit *>(QStringLiteral("txtOutPath"));
        browse = root->findChild<QAbstractButton *>(QStringLiteral("cmdBrowse"));
    }
    bool complete() const { return other && same && path; }
};

// An option button of an exclusive group cannot be switched off directly;
// an old choice of "False" for both must still show as neither chosen.
void setOption(QRadioButton *button, bool on)
{
    if (!button || button->isChecked() == on)
        return;
    if (on) {
        button->setChecked(true);
        return;
    }
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

Settings::OutputFolderState folderFrom(const FolderControls &c)
{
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

} // namespace

FormatPanel *findFormatPanel(QWidget *root)
{
    if (!root)
        return nullptr;
    if (auto *panel = qobject_cast<FormatPanel *>(root))
        return panel;
    return root->findChild<FormatPanel *>();
}

void LoadSettings(QWidget *root, CRegister &reg)
{
    const FolderControls controls(root);
    FormatPanel *panel = findFormatPanel(root);
    Settings::OutputFolderState folder = folderFrom(controls);
    FormatState format = panel ? panel->formatState() : FormatState::initial();
    const FormatCatalog empty;
    Settings::Load(reg, panel ? panel->catalog() : empty, folder, format);

    // Steps 1 to 3: the options in their order, then the path and what the
    // chosen option allows.
    setOption(controls.other, folder.optOtherFolder);
    setOption(controls.same, folder.optSameFolder);
    if (controls.path)
        controls.path->setText(folder.txtOutPath);
    if (controls.path)
        controls.path->setEnabled(folder.pathControlsEnabled);
    if (controls.browse)
        controls.browse->setEnabled(folder.pathControlsEnabled);

    if (panel) {
        panel->setFormatState(format);
        panel->ShowFormatSummary();
    }
}

void LoadSettings(QWidget *root)
{
    CRegister reg;
    LoadSettings(root, reg);
}

void SaveSettings(QWidget *root, CRegister &reg)
{
    // What is not on this window keeps what the store holds.
    const FolderControls controls(root);
    if (controls.complete())
        Settings::SaveFolder(reg, folderFrom(controls));
    if (FormatPanel *panel = findFormatPanel(root))
        Settings::SaveFormat(reg, panel->formatState());
}

void SaveSettings(QWidget *root)
{
    CRegister reg;
    SaveSettings(root, reg);
}

void RestoreDefaults(QWidget *root, CRegister &reg)
{
    Settings::Delete(reg);
    LoadSettings(root, reg);
}

void RestoreDefaults(QWidget *root)
{
    CRegister reg;
    RestoreDefaults(root, reg);
}
