#pragma once

class QWidget;

// Ends the window program on SIGTERM, SIGHUP or SIGINT as a close from the
// desktop ends it: the window closes (a running batch stops, its job removes
// what it wrote, the choices are saved), then the event loop ends with 0.
// The handler lives as long as the window.
void installTerminationHandler(QWidget *window);
