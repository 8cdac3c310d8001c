// Works out the encoder options and the extension for one file from the format state.
#include "Parameters.h"

#include "EncoderArguments.h"
#include "Messages.h"
#include "NumberUtil.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>

namespace params {

// Parses in the C locale, so the decimal separator is a point whatever the user's language.
// Exactly one output is written: value on success, error on failure.
bool toWholeNumber(const QString &text, qint32 *value, QString *error)
{
    const QString t = text.trimmed();
    bool ok = false;
    // An empty text never reaches the parser and leaves ok false, so it fails below as not a
    // number.
    const double v = t.isEmpty() ? 0 : QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        *error = QStringLiteral("Type mismatch: \"%1\" is not a number.").arg(text);
        return false;
    }
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(v); // halves to even
    // The range is compared while the value is still a double, because casting a double outside
    // the 32-bit range is undefined behaviour.
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min()) {
        *error = QStringLiteral("Overflow: %1 is too large.").arg(t);
        return false;
    }
    *value = static_cast<qint32>(rounded);
    return true;
}

bool kbpsToBits(const QString &text, const QString &what, qint32 *bits, QString *error)
{
    qint32 kbps = 0;
    // The field's name goes in front of the reason, since toWholeNumber doesn't know which field
    // it reads.
    if (!toWholeNumber(text, &kbps, error)) {
        *error = what + QStringLiteral(": ") + *error;
        return false;
    }
    // Widened before multiplying, so the product can't wrap: 2147483 kbps still fits as
    // 2147483000, while 2147484 kbps passes the 32-bit maximum of 2147483647 and is refused.
    const qint64 product = qint64(kbps) * 1000;
    if (product > std::numeric_limits<qint32>::max() || product < std::numeric_limits<qint32>::min()) {
        *error = QStringLiteral("%1: Overflow: %2 kbps is too large.").arg(what, text.trimmed());
        return false;
    }
    *bits = static_cast<qint32>(product);
    return true;
}

QString plainNumber(double value)
{
    // Whole values go through an integer so that no exponent or decimal point appears; the 1e15
    // bound keeps the cast in range. Other values get 15 significant digits, few enough to hide
    // the tail a binary fraction leaves.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

} // namespace params

QString GetCodecName(const QVector<Codec> &codecs, const QString &sDesc)
{
    // The comparison is exact, case included, and the list order decides between codecs sharing a
    // description.
    for (const Codec &c : codecs) {
        if (c.description == sDesc) {
            return trimSpaces(c.name);
        }
    }
    return QString();
}

QString OutputExtension(const FormatState &state)
{
    return state.customMode() ? state.cmbCustContainer.text() : state.cmbOutFormat.text();
}

ConversionOptions GetParamaters(const FormatState &state, const FormatCatalog &catalog)
{
    ConversionOptions out;
    out.extension = OutputExtension(state);

    // All three selected texts have to match the same preset. Without a match the options stay
    // empty, but failed stays false, so a caller can't tell this case by that flag.
    if (!state.customMode()) {
        const QString extension = state.cmbOutFormat.text();
        const QString label = state.cmbOutVCodec.text();
        const QString category = state.cmbCategory.text();
        for (const Preset &p : catalog.Presets) {
            if (p.extension == extension && p.label == label && p.category == category) {
                out.text = p.params;
                out.arguments = splitArguments(p.params);
                break;
            }
        }
        return out;
    }

    // Starts from a fresh result, so options gathered before the failure are dropped and only the
    // extension is carried over. It reads out by reference, which is why the extension is set
    // before the first possible failure.
    auto fail = [&out](const QString &description) {
        showMessage(MessageKind::Error, QCoreApplication::translate("Messages", "Error occured while getting paramters\r\n") + description);
        ConversionOptions failed;
        failed.extension = out.extension;
        failed.failed = true;
        return failed;
    };
    QStringList args;
    auto option = [&args](const QString &name, const QString &value) {
        args << name << value;
    };

    // The entry's leading number counts thousands: 44.1 becomes 44100.
    option(QStringLiteral("-ar"), params::plainNumber(leadingNumber(state.cmbCASmapleRate.text()) * 1000.0));

    QString error;
    qint32 audioBits = 0;
    if (!params::kbpsToBits(state.txtCABirate, QStringLiteral("Audio bitrate"), &audioBits, &error))
        return fail(error);
    option(QStringLiteral("-ab"), QString::number(audioBits));

    // A description that matches no codec leaves the option out, and the encoder then picks its
    // default for the container.
    const QString audioCodec = GetCodecName(catalog.Codecs, state.cmbCACodec.text());
    if (!audioCodec.isEmpty())
        option(QStringLiteral("-acodec"), audioCodec);
    option(QStringLiteral("-ac"), state.txtChannels);

    const QString videoCodec = GetCodecName(catalog.Codecs, state.cmbCVCodec.text());
    if (!videoCodec.isEmpty())
        option(QStringLiteral("-vcodec"), videoCodec);

    qint32 videoBits = 0;
    if (!params::kbpsToBits(state.txtCVBitrate, QStringLiteral("Video bitrate"), &videoBits, &error))
        return fail(error);
    option(QStringLiteral("-b"), QString::number(videoBits));

    const QString size = state.cmbCVSize.text();
    if (size != asInputEntry()) {
        // The encoder gets only what stands before the parenthesis. An empty selection fails here
        // too, as it is neither the "[As Input]" entry nor a text with a parenthesis.
        const int paren = int(size.indexOf(QLatin1Char('(')));
        if (paren < 0)
            return fail(QStringLiteral("Invalid procedure call or argument: the video size \"%1\" has no short name.")
                            .arg(size));
        option(QStringLiteral("-s"), size.left(paren));
    }
    const QString aspect = state.cmbCVAspect.text();
    if (aspect != asInputEntry())
        option(QStringLiteral("-aspect"), aspect);
    option(QStringLiteral("-r"), state.txtFrameRate);

    // Set only after the last check that can fail. The joined text loses the boundaries between
    // arguments, so the list is the form to run.
    out.arguments = args;
    out.text = args.join(QLatin1Char(' '));
    return out;
}
