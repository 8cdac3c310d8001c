// The panel's controls to and from the widget-free FormatState: catalogs, the preset cascade, the buttons' checks.
#include "FormatPanel.h"

#include "Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Makes the combo match a stored list and selection. It changes the combo with signals on, so
// setFormatState holds m_applying around its calls.
void setEntries(QComboBox *combo, const ChoiceList &list)
{
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    // An unchanged list is left in place, so writing back a whole state refills just the combos
    // whose entries differ.
    if (current != list.entries) {
        combo->clear();
        combo->addItems(list.entries);
    }
    // Must follow the filling, because addItems on an empty combo selects the first entry by
    // itself. An index of -1 leaves nothing selected.
    combo->setCurrentIndex(list.index);
}

ChoiceList entriesOf(const QComboBox *combo)
{
    ChoiceList list;
    for (int i = 0; i < combo->count(); ++i)
        list.entries << combo->itemText(i);
    list.index = combo->currentIndex();
    return list;
}

} // namespace

bool FormatPanel::LoadPresets()
{
    return LoadPresets(catalog::presetsFilePath());
}

bool FormatPanel::LoadPresets(const QString &path)
{
    FormatState s = formatState();
    const bool ok = ::LoadPresets(m_catalog, s, path);
    // The state is written back even when loading failed, so the controls show whatever the loader
    // left in it. The result is merely passed on to the caller.
    setFormatState(s);
    return ok;
}

bool FormatPanel::LoadCodecs()
{
    return LoadCodecs(catalog::codecsFilePath());
}

bool FormatPanel::LoadCodecs(const QString &path)
{
    FormatState s = formatState();
    const bool ok = ::LoadCodecs(m_catalog, s, path);
    setFormatState(s);
    return ok;
}

FormatState FormatPanel::formatState() const
{
    FormatState s;
    s.optFormat = m_optFormat[0]->isChecked() ? 0 : 1;
    s.cmbCategory = entriesOf(m_cmbCategory);
    s.cmbOutVCodec = entriesOf(m_cmbOutVCodec);
    s.cmbOutFormat = entriesOf(m_cmbOutFormat);
    s.cmbCustContainer = entriesOf(m_cmbCustContainer);
    s.cmbCACodec = entriesOf(m_cmbCACodec);
    s.cmbCASmapleRate = entriesOf(m_cmbCASmapleRate);
    s.txtCABirate = m_txtCABirate->text();
    s.txtChannels = m_txtChannels->text();
    s.cmbCVCodec = entriesOf(m_cmbCVCodec);
    s.txtCVBitrate = m_txtCVBitrate->text();
    s.cmbCVSize = entriesOf(m_cmbCVSize);
    s.cmbCVAspect = entriesOf(m_cmbCVAspect);
    s.txtFrameRate = m_txtFrameRate->text();
    return s;
}

// Writes the controls with the cascade handlers silenced, then shows the page that fits the
// state's mode.
void FormatPanel::setFormatState(const FormatState &s)
{
    // The old value is kept and put back instead of a plain false, so a call made while m_applying
    // is already set does not end the outer one's protection.
    const bool wasApplying = m_applying;
    m_applying = true;
    setEntries(m_cmbCategory, s.cmbCategory);
    setEntries(m_cmbOutVCodec, s.cmbOutVCodec);
    setEntries(m_cmbOutFormat, s.cmbOutFormat);
    setEntries(m_cmbCustContainer, s.cmbCustContainer);
    setEntries(m_cmbCACodec, s.cmbCACodec);
    setEntries(m_cmbCASmapleRate, s.cmbCASmapleRate);
    setEntries(m_cmbCVCodec, s.cmbCVCodec);
    setEntries(m_cmbCVSize, s.cmbCVSize);
    setEntries(m_cmbCVAspect, s.cmbCVAspect);
    m_txtCABirate->setText(s.txtCABirate);
    m_txtChannels->setText(s.txtChannels);
    m_txtCVBitrate->setText(s.txtCVBitrate);
    m_txtFrameRate->setText(s.txtFrameRate);
    m_applying = wasApplying;
    showFormat(s.customMode() ? 1 : 0);
}

// The cascade works on a snapshot of the controls. They are written back when selectCategory
// returns true; otherwise they stay as they are.
void FormatPanel::categoryChosen(int index)
{
    FormatState s = formatState();
    if (selectCategory(s, m_catalog.Presets, index))
        setFormatState(s);
}

void FormatPanel::codecChosen(int index)
{
    FormatState s = formatState();
    if (selectOutVCodec(s, m_catalog.Presets, index))
        setFormatState(s);
}

void FormatPanel::showFormat(int index)
{
    // Other values are ignored, since the index is used directly on two-element arrays.
    if (index != 0 && index != 1)
        return;
    const bool wasApplying = m_applying;
    m_applying = true;
    // The exclusive group unchecks the other option. m_applying keeps the toggled handler from
    // calling back into this method.
    m_optFormat[index]->setChecked(true);
    m_applying = wasApplying;
    // Both sub-panels lie at the same place; only the chosen one is seen.
    m_frFormat[index]->show();
    m_frFormat[index]->raise();
    m_frFormat[1 - index]->hide();
}

int FormatPanel::currentFormat() const
{
    return m_optFormat[0]->isChecked() ? 0 : 1;
}

ConversionOptions FormatPanel::GetParamaters() const
{
    return ::GetParamaters(formatState(), m_catalog);
}

QString FormatPanel::outputExtension() const
{
    return OutputExtension(formatState());
}

QString FormatPanel::formatSummary() const
{
    return ::formatSummary(formatState());
}

void FormatPanel::ShowFormatSummary()
{
    Q_EMIT formatSummaryChanged(formatSummary());
}

void FormatPanel::saveAndClose()
{
    // Goes through the button, so the same checks run as for a mouse click; a disabled button
    // would do nothing.
    m_cmdHide->click();
}

void FormatPanel::cmdHide_Click()
{
    const QString problem = checkCustomFields(formatState());
    if (!problem.isEmpty()) {
        showMessage(MessageKind::Exclamation, problem);
        // Leaves before either signal is sent, so the panel stays open with the user's entries
        // intact.
        return;
    }
    Q_EMIT saveAndCloseAccepted();
    ShowFormatSummary();
}

void FormatPanel::cmdDefaults_Click()
{
    // The stored settings cover the window's folder choice as well, so the
    // owner of both restores them.
    Q_EMIT defaultsRequested();
    // With direct connections the receivers of defaultsRequested have returned by now; a queued
    // receiver would run after this signal instead.
    Q_EMIT defaultsRestored();
}
