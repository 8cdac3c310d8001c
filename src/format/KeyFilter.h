#pragma once

#include <QChar>
#include <QString>

// The key filters of the custom format's text fields. The panel runs them on
// every typed character; the command-line program checks a whole value as
// if it had been typed.
namespace keyfilter {

enum class Rule { Bitrate, Channels, FrameRate };

// Whether a typed character may reach a field holding `current`.
// Backspace is 8 and Enter 13, as the keyboard reports them.
bool accepts(Rule rule, const QString &current, QChar key);

// Whether the text can be typed, character by character, into an empty field.
bool acceptsTyped(Rule rule, const QString &text);

} // namespace keyfilter
