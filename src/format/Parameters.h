#pragma once

#include "FormatCatalog.h"
#include "FormatState.h"

#include <QString>
#include <QStringList>

// What the encoder is told for one file, worked out when that file starts.
struct ConversionOptions
{
    // The options as one line, for display and for the batch's text form
    // (BatchConversionOptions::parametersText).
    QString text;
    // The same options as the encoder's arguments. A custom field's value is
    // always one argument, so a pasted value can never add an option.
    QStringList arguments;
    // The output file's extension, without dot, case kept.
    QString extension;
    // True when building failed (the message has been shown); text and
    // arguments are then empty, and failure says why (the field and value).
    bool failed = false;
    QString failure;
};

// The name of the first codec (any type) whose description equals sDesc,
// trimmed of spaces; empty when none matches.
QString GetCodecName(const QVector<Codec> &codecs, const QString &sDesc);

// The encoder options for the format state. Preset mode: the params of the
// first preset matching the three preset lists, empty when none matches.
// Custom mode: -ar, -ab, [-acodec], -ac, [-vcodec], -b, [-s], [-aspect], -r.
// A failure in custom mode is reported as "Error occured while getting
// paramters" + CR LF + description (error kind) and gives empty options.
ConversionOptions GetParamaters(const FormatState &state, const FormatCatalog &catalog);

// The output extension: cmbOutFormat's text in preset mode, cmbCustContainer's
// in custom mode, unchanged.
QString OutputExtension(const FormatState &state);

namespace params {

// A text as a 32-bit whole number: surrounding spaces allowed, fractions
// rounded half to even; anything else fails with a description.
bool toWholeNumber(const QString &text, qint32 *value, QString *error);

// A kbps text as bits per second (times 1000 within 32 bits).
bool kbpsToBits(const QString &text, const QString &what, qint32 *bits, QString *error);

// A double written plainly: "22050", "44100", "0.5".
QString plainNumber(double value);

} // namespace params
