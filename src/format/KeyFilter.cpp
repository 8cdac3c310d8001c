// Which characters the custom format's text fields accept.
#include "KeyFilter.h"

namespace keyfilter {

// Each rule sets its own length limit and its own characters; a key has to meet both.
bool accepts(Rule rule, const QString &current, QChar key)
{
    const ushort k = key.unicode();
    // Answered before the length check, so a full field can still be shortened.
    if (k == 8)
        return true;
    int limit = 0;
    bool allowed = k == 13;
    switch (rule) {
    case Rule::Bitrate:
        limit = 4;
        allowed = allowed || (k >= '0' && k <= '9');
        break;
    case Rule::Channels:
        limit = 1;
        allowed = allowed || (k >= '1' && k <= '9');
        break;
    case Rule::FrameRate:
        limit = 9;
        if (current.contains(QLatin1Char('.')))
            allowed = allowed || (k >= '1' && k <= '9');
        else
            allowed = allowed || (k >= '0' && k <= '9') || k == '.';
        break;
    }
    if (!current.isEmpty() && current.size() == limit)
        return false;
    return allowed;
}

// Replays the text against a growing prefix, so the point and the limit depend on what came
// before: "25.5" passes, "2.5.1" stops at its second point. An empty text is refused.
bool acceptsTyped(Rule rule, const QString &text)
{
    QString typed;
    for (const QChar c : text) {
        if (c.unicode() == 8 || c.unicode() == 13 || !accepts(rule, typed, c))
            return false;
        typed += c;
    }
    return !typed.isEmpty();
}

} // namespace keyfilter
