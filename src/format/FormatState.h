#pragma once

#include "FormatCatalog.h"

#include <QString>
#include <QStringList>

// A drop-down list: its entries and the selected index (-1: none). Its text
// is always the selected entry, or empty.
struct ChoiceList
{
    QStringList entries;
    int index = -1;

    QString text() const { return index >= 0 && index < entries.size() ? entries.at(index) : QString(); }
    int count() const { return int(entries.size()); }
    // -1 clears the selection; anything outside the list is refused.
    bool select(int i);
    void clear();
    // Adds the text unless an entry with exactly that text is there.
    void addUnique(const QString &text);
};

// Everything the output format depends on, without any widget: the format
// panel fills it from its controls, the command-line program from its options,
// the settings from the store. Members carry the names of the controls.
struct FormatState
{
    int optFormat = 0; // 0: presets, anything else: custom (advanced)

    // Preset mode.
    ChoiceList cmbCategory;
    ChoiceList cmbOutVCodec;
    ChoiceList cmbOutFormat;

    // Custom mode.
    ChoiceList cmbCustContainer;
    ChoiceList cmbCACodec;
    ChoiceList cmbCASmapleRate;
    QString txtCABirate = QStringLiteral("64");
    QString txtChannels = QStringLiteral("2");
    ChoiceList cmbCVCodec;
    QString txtCVBitrate = QStringLiteral("196");
    ChoiceList cmbCVSize;
    ChoiceList cmbCVAspect;
    QString txtFrameRate = QStringLiteral("25");

    bool customMode() const { return optFormat != 0; }

    // The state of a freshly built panel: presets mode, the fixed custom
    // lists filled with nothing selected, the catalog lists empty.
    static FormatState initial();
};

// The fixed entries of the custom lists, in their order.
QStringList customContainers();
QStringList sampleRates();
QStringList frameSizes(); // four entries end with a space, which belongs to them
QStringList aspectRatios();
QString asInputEntry(); // "[As Input]"

// The preset cascade. SetCategory refills the label and container lists for a
// category; SetVideoCodec refills the container list for the selected
// category and a label. Both select entry 0 of what they refill.
void SetCategory(FormatState &state, const QVector<Preset> &presets, const QString &sCat);
void SetVideoCodec(FormatState &state, const QVector<Preset> &presets, const QString &sCodec);

// A selection change of cmbCategory / cmbOutVCodec, by the user or by a
// program step: selects the index, then runs the cascade for its text (also
// when the index was already selected). False, and nothing changed, when the
// index is outside the list.
bool selectCategory(FormatState &state, const QVector<Preset> &presets, int index);
bool selectOutVCodec(FormatState &state, const QVector<Preset> &presets, int index);

// The one-line summary shown in lblFormat.
QString formatSummary(const FormatState &state);

// The checks of "Save && Close", in their order: the message of the first
// empty field, or an empty text when all four hold text.
QString checkCustomFields(const FormatState &state);
