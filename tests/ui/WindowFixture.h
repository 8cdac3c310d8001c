#pragma once

// The window as a test drives it: offscreen, with recording stand-ins for
// the message boxes, the desktop opener and the session ender.

#include "DocumentOpener.h"
#include "SessionEnder.h"
#include "CRegister.h"
#include "TestSupport.h"
#include "frmMain.h"

#include <QTest>

#include <memory>

struct WindowFixture
{
    std::unique_ptr<testsupport::RecordingSink> sink;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<RecordingSessionEnder> ender;
    std::unique_ptr<frmMain> window;

    // Builds and shows the window, its settings kept in storeFolder; false
    // when it never appears.
    bool start(const QString &storeFolder)
    {
        sink = std::make_unique<testsupport::RecordingSink>();
        opener = std::make_unique<RecordingOpener>();
        ender = std::make_unique<RecordingSessionEnder>();
        window = std::make_unique<frmMain>(StoreLocation(storeFolder));
        window->setOpener(opener.get());
        window->setSessionEnder(ender.get());
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // The window goes first: nothing it does on the way out may reach a
    // stand-in that is already gone.
    void stop()
    {
        window.reset();
        ender.reset();
        opener.reset();
        sink.reset();
    }
};
