#pragma once

#include "FormatCatalog.h"
#include "FormatState.h"
#include "Parameters.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The content of the output format panel frFormats: the two mode options,
// the preset sub-panel frFormat_0, the custom sub-panel frFormat_1, and the
// buttons "Save && Close" and "Restore Defaults". The window places it at
// 0,0 inside frFormats, whose header and body it paints itself; the panel's
// children sit where they sit on frFormats.
//
// Control objectNames: optFormat_0, optFormat_1, frFormat_0, frFormat_1,
// cmbCategory, cmbOutVCodec, cmbOutFormat, cmbCustContainer, cmbCACodec,
// cmbCASmapleRate, txtCABirate, txtChannels, cmbCVCodec, txtCVBitrate,
// cmbCVSize, cmbCVAspect, txtFrameRate, cmdHide, cmdDefaults.
class FormatPanel : public QWidget
{
    Q_OBJECT
public:
    // frFormats is 8280 x 4350 twips.
    static constexpr int PanelWidth = 552;
    static constexpr int PanelHeight = 290;

    explicit FormatPanel(QWidget *parent = nullptr);

    // The catalogs, from the application folder unless a path is given.
    bool LoadPresets();
    bool LoadPresets(const QString &path);
    bool LoadCodecs();
    bool LoadCodecs(const QString &path);
    const FormatCatalog &catalog() const { return m_catalog; }

    // The controls' contents as a widget-free state, and back.
    FormatState formatState() const;
    void setFormatState(const FormatState &state);

    // The encoder options of the current choices, worked out now: the batch
    // asks for every file as it starts. A failure is reported through the
    // messages interface and gives empty options.
    ConversionOptions GetParamaters() const;
    QString outputExtension() const;

    // The summary text for lblFormat, from the current choices.
    QString formatSummary() const;
    // Works out the summary and hands it on (formatSummaryChanged).
    void ShowFormatSummary();

    // Chooses optFormat(index) and brings frFormat(index) to the front.
    void showFormat(int index);
    int currentFormat() const;

    // "Save && Close" as a click of it: the custom fields are checked first.
    void saveAndClose();

Q_SIGNALS:
    // "Save && Close" passed its checks: the window slides the panel down
    // (EDIT_FRAME_DOWN). formatSummaryChanged follows.
    void saveAndCloseAccepted();
    // A new summary for lblFormat.
    void formatSummaryChanged(const QString &text);
    // "Restore Defaults" was clicked: the receiver deletes the stored
    // settings and loads them again (SettingsBinding::restoreDefaults).
    void defaultsRequested();
    // Follows defaultsRequested once its receivers have run.
    void defaultsRestored();

private:
    void buildPresetPage(QWidget *page);
    void buildCustomPage(QWidget *page);
    void categoryChosen(int index);
    void codecChosen(int index);
    void cmdHide_Click();
    void cmdDefaults_Click();

    FormatCatalog m_catalog;
    bool m_applying = false;

    QRadioButton *m_optFormat[2] = {};
    QWidget *m_frFormat[2] = {};
    QComboBox *m_cmbCategory = nullptr;
    QComboBox *m_cmbOutVCodec = nullptr;
    QComboBox *m_cmbOutFormat = nullptr;
    QComboBox *m_cmbCustContainer = nullptr;
    QComboBox *m_cmbCACodec = nullptr;
    QComboBox *m_cmbCASmapleRate = nullptr;
    QLineEdit *m_txtCABirate = nullptr;
    QLineEdit *m_txtChannels = nullptr;
    QComboBox *m_cmbCVCodec = nullptr;
    QLineEdit *m_txtCVBitrate = nullptr;
    QComboBox *m_cmbCVSize = nullptr;
    QComboBox *m_cmbCVAspect = nullptr;
    QLineEdit *m_txtFrameRate = nullptr;
    QPushButton *m_cmdHide = nullptr;
    QPushButton *m_cmdDefaults = nullptr;
};
