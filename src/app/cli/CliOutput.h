#pragma once

// Standard output carries the report: a write that fails there (a full disk,
// a pipe whose reader is gone) is remembered, so that the program can say so
// and exit non-zero instead of losing the report in silence.

// Flushes standard output and remembers the first error.
void flushReport();
// The program's exit status once the report is flushed: status, or 1 (with
// the reason on standard error) when standard output could not be written.
int reportExitStatus(int status);
