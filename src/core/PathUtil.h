#pragma once

#include <QString>

// The output folder offered until the user picks one, and stored on first
// start: "C:\Converted Files" on Windows; elsewhere "Converted Files" in the
// user's videos folder, or in the home folder when there is no videos folder.
QString defaultOutputFolder();
