#pragma once

#include <QString>

// Standard error of the command-line program. A live progress line has no
// line end until it is final, so the next one can overwrite it; whatever is
// printed in between ends it first.
class ProgressOutput
{
public:
    // quiet: nothing at all is printed through it (--quiet).
    explicit ProgressOutput(bool live, bool quiet = false) : m_live(live), m_quiet(quiet) {}

    // Whether progress is shown as one live line (a terminal) or as plain
    // lines (a log, a pipe).
    bool live() const { return m_live; }
    bool quiet() const { return m_quiet; }
    // The terminal's width in columns; a live line is cut to fit it, so it
    // never wraps and can always be overwritten. 0: not known.
    void setWidth(int columns) { m_width = columns; }
    // A progress text; a final one ends its line.
    void line(const QString &text, bool final);
    // The batch's summary at the end, a line of its own.
    void summary(const QString &text);
    // Ends a live line that is still open, so that what is printed next
    // starts a line of its own.
    void endLine();

private:
    bool m_live;
    bool m_quiet;
    int m_width = 0;
    bool m_lineOpen = false; // a live line without its line end
};
