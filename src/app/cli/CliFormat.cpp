// Applies the command line's format options to a format state.
#include "CliFormat.h"

#include "KeyFilter.h"
#include "NumberUtil.h"
#include "Parameters.h"

#include <QCoreApplication>

namespace {

// The entry equal to the text, or else equal but for letter case; -1 when none.
int findEntry(const QStringList &entries, const QString &text)
{
    // The exact match comes first, so entries that differ only in letter case can each still be
    // chosen. The second pass also ignores spaces around either text and takes the first match.
    const int exact = int(entries.indexOf(text));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isAsInput(const QString &text)
{
    return text.compare(QLatin1String("input"), Qt::CaseInsensitive) == 0 || text == asInputEntry();
}

QString listed(const QStringList &entries)
{
    // Entries are shown trimmed; findEntry ignores the same outer spaces, so a text copied from
    // the message is accepted.
    QStringList shown;
    for (const QString &e : entries)
        shown << QLatin1Char('"') + e.trimmed() + QLatin1Char('"');
    return shown.join(QStringLiteral(", "));
}

// A codec list entry by its description, or by the name of a codec that the
// list shows.
int findCodec(const ChoiceList &list, const QVector<Codec> &codecs, const QString &text)
{
    const int byDescription = findEntry(list.entries, text);
    if (byDescription >= 0)
        return byDescription;
    // The video and the audio option both search this one codec table, and the list passed in
    // decides which codecs count. A codec of the right name whose description is not in the list
    // is passed over and the search goes on. Names must match in letter case, unlike descriptions.
    for (const Codec &c : codecs)
        if (c.name.trimmed() == text.trimmed()) {
            const int i = int(list.entries.indexOf(c.description));
            if (i >= 0)
                return i;
        }
    return -1;
}

bool applyOptions(const CliOptions &o, const FormatCatalog &catalog, FormatState *s, QString *error)
{
    // Preset options take precedence: this branch returns before the custom ones are read. Options
    // are written to the state one by one, so on a refusal those handled earlier stay applied.
    if (o.presetGiven()) {
        s->optFormat = 0;
        if (!o.category.isEmpty()) {
            const int i = findEntry(s->cmbCategory.entries, o.category);
            if (i < 0) {
                *error = QCoreApplication::translate("kestrovid-cli", "no preset category \"%1\"; categories: %2")
                             .arg(o.category, listed(s->cmbCategory.entries));
                return false;
            }
            // The order category, codec, container matters: each later lookup uses the lists as
            // they stand after the selection before it.
            selectCategory(*s, catalog.Presets, i);
        }
        if (!o.codec.isEmpty()) {
            const int i = findEntry(s->cmbOutVCodec.entries, o.codec);
            if (i < 0) {
                *error = QCoreApplication::translate("kestrovid-cli", "no preset \"%1\" in category \"%2\"; labels: %3")
                             .arg(o.codec, s->cmbCategory.text(), listed(s->cmbOutVCodec.entries));
                return false;
            }
            selectOutVCodec(*s, catalog.Presets, i);
        }
        if (!o.container.isEmpty()) {
            const int i = findEntry(s->cmbOutFormat.entries, o.container);
            if (i < 0) {
                *error = QCoreApplication::translate("kestrovid-cli", "no container \"%1\" for preset \"%2\"; containers: %3")
                             .arg(o.container, s->cmbOutVCodec.text(), listed(s->cmbOutFormat.entries));
                return false;
            }
            s->cmbOutFormat.select(i);
        }
        return true;
    }
    // With no format option at all the state keeps its choice, and applyCliFormat still checks
    // that it names an extension.
    if (!o.customGiven())
        return true;

    s->optFormat = 1;
    // Selects the entry at an index found by the caller. A negative index means that nothing
    // matched, and the error then lists what would have been accepted.
    auto pick = [error](ChoiceList &list, int index, const char *what, const QString &value) {
        if (index < 0) {
            *error = QStringLiteral("--%1: \"%2\" is not one of %3").arg(QLatin1String(what), value, listed(list.entries));
            return false;
        }
        list.select(index);
        return true;
    };
    // An empty option counts as not given and leaves its list alone, here and in the checks that
    // follow; the first refused value ends the whole call.
    if (!o.customContainer.isEmpty()
        && !pick(s->cmbCustContainer, findEntry(s->cmbCustContainer.entries, o.customContainer), "custom-container",
                 o.customContainer))
        return false;
    if (!o.vcodec.isEmpty() && !pick(s->cmbCVCodec, findCodec(s->cmbCVCodec, catalog.Codecs, o.vcodec), "vcodec", o.vcodec))
        return false;
    if (!o.acodec.isEmpty() && !pick(s->cmbCACodec, findCodec(s->cmbCACodec, catalog.Codecs, o.acodec), "acodec", o.acodec))
        return false;
    if (!o.size.isEmpty()) {
        int i = isAsInput(o.size) ? int(s->cmbCVSize.entries.indexOf(asInputEntry()))
                                  : findEntry(s->cmbCVSize.entries, o.size);
        // Last attempt, by the part of an entry before its bracket: 640x480 finds an entry written
        // 640x480(VGA). The loop condition on i skips this when a match exists already and stops
        // it at the first one found.
        for (int k = 0; i < 0 && k < s->cmbCVSize.entries.size(); ++k) {
            const QString e = s->cmbCVSize.entries.at(k);
            if (e.left(e.indexOf(QLatin1Char('('))).compare(o.size, Qt::CaseInsensitive) == 0)
                i = k;
        }
        if (!pick(s->cmbCVSize, i, "size", o.size))
            return false;
    }
    // Like the size, but without the attempt on the part before a bracket.
    if (!o.aspect.isEmpty()) {
        const int i = isAsInput(o.aspect) ? int(s->cmbCVAspect.entries.indexOf(asInputEntry()))
                                          : findEntry(s->cmbCVAspect.entries, o.aspect);
        if (!pick(s->cmbCVAspect, i, "aspect", o.aspect))
            return false;
    }
    if (!o.sampleRate.isEmpty()) {
        int i = findEntry(s->cmbCASmapleRate.entries, o.sampleRate);
        bool ok = false;
        double wanted = o.sampleRate.toDouble(&ok);
        if (i < 0 && ok) {
            // A number below 1000 is read as KHz, so 44.1 and 44100 both become 44100.
            if (wanted < 1000)
                wanted *= 1000; // given in KHz
            // Entries start with their rate in KHz, so one beginning with 44.1 is compared as
            // 44100. The margin of half a hertz absorbs the rounding of the multiplication.
            for (int k = 0; k < s->cmbCASmapleRate.entries.size(); ++k)
                if (qAbs(leadingNumber(s->cmbCASmapleRate.entries.at(k)) * 1000 - wanted) < 0.5)
                    i = k;
        }
        if (!pick(s->cmbCASmapleRate, i, "sample-rate", o.sampleRate))
            return false;
    }
    if (!o.vbitrate.isEmpty()) {
        // This field and the ones below take free text, so the value is checked against a typing
        // rule instead of a list. It is stored as given, not converted to a number.
        if (!keyfilter::acceptsTyped(keyfilter::Rule::Bitrate, o.vbitrate)) {
            *error = QStringLiteral("--vbitrate: \"%1\" is not a bit rate of 1 to 4 digits (kbps)").arg(o.vbitrate);
            return false;
        }
        s->txtCVBitrate = o.vbitrate;
    }
    if (!o.abitrate.isEmpty()) {
        if (!keyfilter::acceptsTyped(keyfilter::Rule::Bitrate, o.abitrate)) {
            *error = QStringLiteral("--abitrate: \"%1\" is not a bit rate of 1 to 4 digits (kbps)").arg(o.abitrate);
            return false;
        }
        s->txtCABirate = o.abitrate;
    }
    if (!o.channels.isEmpty()) {
        if (!keyfilter::acceptsTyped(keyfilter::Rule::Channels, o.channels)) {
            *error = QStringLiteral("--channels: \"%1\" is not a number from 1 to 9").arg(o.channels);
            return false;
        }
        s->txtChannels = o.channels;
    }
    if (!o.fps.isEmpty()) {
        if (!keyfilter::acceptsTyped(keyfilter::Rule::FrameRate, o.fps)) {
            *error = QStringLiteral("--fps: \"%1\" is not a frame rate such as 25 or 29.97").arg(o.fps);
            return false;
        }
        s->txtFrameRate = o.fps;
    }
    return true;
}

} // namespace

bool applyCliFormat(const CliOptions &options, const FormatCatalog &catalog, FormatState *state, QString *error)
{
    // On a false return the state may be partly changed, so it should not be used for a
    // conversion. The error pointer is written without a check and must not be null.
    if (!applyOptions(options, catalog, state, error))
        return false;
    // Nothing chosen at all (no catalog, or a saved custom container of
    // none): an output without an extension cannot be written.
    if (OutputExtension(*state).isEmpty()) {
        *error = state->customMode()
                     ? QCoreApplication::translate("kestrovid-cli", "no output format chosen; choose an output format with --custom-container")
                     : QCoreApplication::translate("kestrovid-cli", "no output format chosen; choose an output format with --category, --codec "
                                      "and --container (see --list-presets)");
        return false;
    }
    return true;
}
