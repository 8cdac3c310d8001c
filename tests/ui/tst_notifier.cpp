// The desktop notifier and the task bar's progress: the Notify call the
// service accepts, and both give up quietly without a session bus. No test
// reaches a real notification service.
#include "Notifier.h"
#include "TaskbarProgress.h"
#include "TestSupport.h"

#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

class TestNotifier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

private Q_SLOTS:
    void initTestCase()
    {
        // No session bus for this process: no address, no X display to
        // start one for, and a runtime folder without a bus socket. The bus
        // connection is made on first use, after this.
        QVERIFY(m_runtime.isValid());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // The service refuses a call whose argument types differ from susssasa{sv}i.
    void notifyArguments()
    {
        const FreedesktopNotifier notifier(QStringLiteral("Kestrovid"), QStringLiteral("kestrovid"));
        const QVariantList args = notifier.notifyArguments(QStringLiteral("Done"), QStringLiteral("5 converted in 4:12"));
        const QList<int> types{QMetaType::QString, QMetaType::UInt,        QMetaType::QString,     QMetaType::QString,
                               QMetaType::QString, QMetaType::QStringList, QMetaType::QVariantMap, QMetaType::Int};
        QCOMPARE(args.size(), types.size());
        for (int i = 0; i < types.size(); ++i)
            QVERIFY2(args.at(i).metaType().id() == types.at(i), qPrintable(QString::number(i)));
        QCOMPARE(args.at(0).toString(), QStringLiteral("Kestrovid"));
        QCOMPARE(args.at(1).toUInt(), 0u);
        QCOMPARE(args.at(2).toString(), QStringLiteral("kestrovid"));
        QCOMPARE(args.at(3).toString(), QStringLiteral("Done"));
        QCOMPARE(args.at(4).toString(), QStringLiteral("5 converted in 4:12"));
        QCOMPARE(args.at(5).toStringList(), QStringList());
        QCOMPARE(args.at(7).toInt(), -1);
        // The desktop entry (which exists) groups the notice with the program.
        QCOMPARE(args.at(6).toMap().value("desktop-entry").toString(), QStringLiteral("org.example.kestrovid"));
        QVERIFY(QFile::exists(QStringLiteral(KV_SOURCE_DIR "/data/desktop/org.example.kestrovid.desktop")));

        // With an action: the default one (a click on the notice) and its label.
        const QVariantList withAction = notifier.notifyArguments(QStringLiteral("Kestrovid"), QStringLiteral("5 converted"),
                                                                 QStringLiteral("Open output folder"));
        QCOMPARE(withAction.at(5).toStringList(), (QStringList{"default", "Open output folder"}));
        QCOMPARE(withAction.at(5).metaType().id(), int(QMetaType::QStringList));
    }

    // An action runs only for a notice shown with one, and only once.
    void actionsOfOtherNotices()
    {
        FreedesktopNotifier notifier;
        notifier.onActionInvoked(7, QStringLiteral("default"));
        notifier.onNotificationClosed(7, 2);
        RecordingNotifier recording;
        int runs = 0;
        QVERIFY(recording.notify(QStringLiteral("Kestrovid"), QStringLiteral("1 converted"),
                                 {QStringLiteral("Open output folder"), [&] { ++runs; }}));
        QCOMPARE(recording.notices.at(0).action.label, QStringLiteral("Open output folder"));
        recording.notices.at(0).action.run();
        QCOMPARE(runs, 1);
    }

    void noSessionBus()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows: notices come from the notification area, not the bus");
#endif
        testsupport::RecordingSink sink;
        FreedesktopNotifier notifier;
        QVERIFY(!notifier.notify(QStringLiteral("Kestrovid"), QStringLiteral("5 converted in 4:12")));
        QVERIFY(sink.messages.isEmpty());
    }

    // Windows: the notice comes from the notification area; a click on it
    // runs the action once, and a notice that timed out or whose notifier
    // went runs nothing.
    void notificationAreaAction()
    {
#ifndef Q_OS_WIN
        QSKIP("Windows: the notification area");
#else
        int runs = 0;
        const Notifier::Action open{QStringLiteral("Open output folder"), [&] { ++runs; }};
        FreedesktopNotifier notifier;
        if (!notifier.notify(QStringLiteral("Kestrovid"), QStringLiteral("5 converted in 4:12"), open))
            QSKIP("no notification area on this desktop");
        notifier.onTrayEvent(NIN_BALLOONUSERCLICK);
        QCOMPARE(runs, 1);
        notifier.onTrayEvent(NIN_BALLOONUSERCLICK);
        QCOMPARE(runs, 1);

        QVERIFY(notifier.notify(QStringLiteral("Kestrovid"), QStringLiteral("1 converted"), open));
        notifier.onTrayEvent(NIN_BALLOONTIMEOUT);
        notifier.onTrayEvent(NIN_BALLOONUSERCLICK);
        QCOMPARE(runs, 1);

        QVERIFY(notifier.notify(QStringLiteral("Kestrovid"), QStringLiteral("1 converted"), {}));
        notifier.onTrayEvent(NIN_BALLOONUSERCLICK); // a notice without an action
        QCOMPARE(runs, 1);

        {
            FreedesktopNotifier gone;
            QVERIFY(gone.notify(QStringLiteral("Kestrovid"), QStringLiteral("1 converted"), open));
        }
        notifier.onTrayEvent(NIN_BALLOONUSERCLICK);
        QCOMPARE(runs, 1);

        QVERIFY(notifier.notify(QStringLiteral("Kestrovid"), QStringLiteral("2 converted"), open));
        notifier.onTrayEvent(NIN_SELECT); // a click on the icon itself
        QCOMPARE(runs, 2);
#endif
    }

    // The task bar's launcher entry: the program's desktop entry, the
    // fraction bounded, the bar hidden with none; nothing without a bus.
    void launcherEntry()
    {
        LauncherEntryProgress entry;
        QCOMPARE(entry.appUri(), QStringLiteral("application://org.example.kestrovid.desktop"));
        QFile desktop(QStringLiteral(KV_SOURCE_DIR "/data/desktop/org.example.kestrovid.desktop"));
        QVERIFY(desktop.exists());
        QVariantMap shown = LauncherEntryProgress::properties(0.45);
        QCOMPARE(shown.value("progress").toDouble(), 0.45);
        QCOMPARE(shown.value("progress-visible").toBool(), true);
        QCOMPARE(LauncherEntryProgress::properties(1.5).value("progress").toDouble(), 1.0);
        const QVariantMap hidden = LauncherEntryProgress::properties(std::nullopt);
        QCOMPARE(hidden.value("progress-visible").toBool(), false);
        // No bus here: nothing waits, and the user is told nothing.
        testsupport::RecordingSink sink;
        entry.setProgress(0.5);
        entry.setProgress(std::nullopt);
        QVERIFY(sink.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
