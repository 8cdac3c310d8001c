// The child-process runner: pieces, the end of a run, stop, start failures,
// and no child left behind. Children stand in for the encoder, since only
// they can be silent or endless on demand: small shell scripts, and on
// Windows kv_child_stand_in doing the same steps.
#include "ChildLifetime.h"
#include "DOSOutputs.h"
#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <csignal>
#endif

using namespace testsupport;

class TestRunner : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    struct Child
    {
        QString program;
        QStringList steps; // the stand-in's steps before the arguments (Windows)
    };
    // A child running the shell body, or on Windows the stand-in's steps.
    Child child(const QString &body, const QStringList &windowsSteps)
    {
#ifdef _WIN32
        Q_UNUSED(body);
        return {QCoreApplication::applicationDirPath() + QStringLiteral("/kv_child_stand_in.exe"),
                windowsSteps + QStringList{QStringLiteral("--")}};
#else
        Q_UNUSED(windowsSteps);
        return {writeFakeEncoder(m_dir.path(), body), {}};
#endif
    }
    static bool execute(DOSOutputs &dos, const Child &c, const QStringList &arguments = {})
    {
        return dos.ExecuteCommand(c.program, c.steps + arguments);
    }

private Q_SLOTS:
    void silentChildThatExits()
    {
        DOSOutputs dos;
        QSignalSpy pieces(&dos, &DOSOutputs::ReceiveOutputs);
        QSignalSpy done(&dos, &DOSOutputs::finished);
        QVERIFY(execute(dos, child("exit 0", {})));
        QVERIFY(done.wait(10000));
        QCOMPARE(pieces.count(), 1);
        QCOMPARE(pieces.at(0).at(0).toString(), QString());
        QCOMPARE(done.at(0).at(0).toString(), QString());
        QCOMPARE(dos.outcome(), DOSOutputs::Outcome::Normal);
        QCOMPARE(dos.exitCode(), 0);
        QVERIFY(!dos.isRunning());
    }

    void outputMergedAndKept()
    {
        DOSOutputs dos;
        QStringList seen;
        connect(&dos, &DOSOutputs::ReceiveOutputs, this, [&](const QString &p) { seen << p; });
        QSignalSpy done(&dos, &DOSOutputs::finished);
        // Arguments arrive as given: no shell splits them again.
        QVERIFY(execute(dos,
                        child("printf 'out:%s\\n' \"$1\"; printf 'err\\n' >&2; read x; echo \"in:$x\"; exit 3",
                              {"print-arg:out:", "eprint:err", "read:in:", "exit:3"}),
                        {"a b \"c\" $HOME"}));
        QVERIFY(done.wait(10000));
        const QString all = done.at(0).at(0).toString();
        QCOMPARE(all, dos.Outputs());
        QVERIFY(all.contains("out:a b \"c\" $HOME\n"));
        QVERIFY(all.contains("err\n"));
        QVERIFY(all.contains("in:\n")); // standard input is empty
        QCOMPARE(seen.join(QString()), all);
        QCOMPARE(seen.last(), QString()); // the end shows as an empty piece
        QCOMPARE(dos.exitCode(), 3);
    }

    void stopEndsChildAtOnce()
    {
        DOSOutputs dos;
        QStringList seen;
        connect(&dos, &DOSOutputs::ReceiveOutputs, this, [&](const QString &p) { seen << p; });
        QSignalSpy done(&dos, &DOSOutputs::finished);
        const QString pidFile = m_dir.filePath("pid-stop");
        QVERIFY(execute(dos, child(QString("echo $$ > '%1'; echo started; exec sleep 600").arg(pidFile),
                                   {"pid:" + pidFile, "print:started", "sleep"})));
        QTRY_VERIFY_WITH_TIMEOUT(seen.join(QString()).contains("started"), 10000);
        const qint64 pid = QString::fromLatin1(readAll(pidFile)).trimmed().toLongLong();
        QVERIFY(processAlive(pid));
        dos.setStopConvert(true);
        QVERIFY(done.wait(10000));
        QCOMPARE(done.at(0).at(0).toString(), QString()); // empty result after a stop
        QCOMPARE(seen.last(), QString("Cancelled"));
        QVERIFY(dos.Outputs().contains("started")); // what was read before the stop stays
        QCOMPARE(dos.outcome(), DOSOutputs::Outcome::Stopped);
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 5000);
    }

    // A pause asked before the event loop has heard of the start (a busy
    // program, a signal handled first) still holds the child once it runs.
    void suspendBeforeTheStartIsHeard()
    {
        DOSOutputs dos;
        QSignalSpy done(&dos, &DOSOutputs::finished);
        const QString go = m_dir.filePath("go-early-pause");
        QVERIFY(execute(dos, child(QString("while [ ! -e '%1' ]; do sleep 0.05; done; echo done").arg(go),
                                   {"wait:" + go, "print:done"})));
        const qint64 pid = dos.processId();
        QVERIFY(pid > 0);
        QVERIFY(dos.suspend());
        QVERIFY(dos.isSuspended());
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(dos.resume());
        QVERIFY(done.wait(10000));
        QCOMPARE(dos.Outputs(), QString("done\n"));
    }

    void oneObjectServesManyRuns()
    {
        DOSOutputs dos;
        QSignalSpy done(&dos, &DOSOutputs::finished);
        const Child c = child("echo run", {"print:run"});
        for (int i = 0; i < 3; ++i) {
            QVERIFY(execute(dos, c));
            QVERIFY(done.wait(10000));
            QCOMPARE(dos.Outputs(), QString("run\n"));
        }
        QCOMPARE(done.count(), 3);
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty command") << "" << "Command Line is empty";
        QTest::newRow("missing program") << "/nonexistent/ffmpeg"
                                         << "File or command not found: " + shown("/nonexistent/ffmpeg")
                                                + " (No such file or directory)";
        QTest::newRow("a folder") << "/" << "File or command not found: " + shown("/") + " (Is a directory)";
    }
    void startFailures()
    {
        QFETCH(QString, program);
        QFETCH(QString, message);
        RecordingSink sink;
        DOSOutputs dos;
        QSignalSpy pieces(&dos, &DOSOutputs::ReceiveOutputs);
        QSignalSpy done(&dos, &DOSOutputs::finished);
        dos.setCommand(program, {});
        QVERIFY(!dos.ExecuteCommand() || done.wait(10000));
        if (done.isEmpty())
            QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toString(), QString());
        QCOMPARE(pieces.count(), 0);
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.at(0).first, MessageKind::Error);
        QCOMPARE(sink.messages.at(0).second, message);
        QCOMPARE(dos.outcome(), DOSOutputs::Outcome::StartFailed);
    }

    void destroyedMidRunLeavesNoChild()
    {
        const QString pidFile = m_dir.filePath("pid-destroy");
        {
            DOSOutputs dos;
            QSignalSpy pieces(&dos, &DOSOutputs::ReceiveOutputs);
            QVERIFY(execute(dos, child(QString("echo $$ > '%1'; echo up; exec sleep 600").arg(pidFile),
                                       {"pid:" + pidFile, "print:up", "sleep"})));
            QVERIFY(pieces.wait(10000));
        }
        const qint64 pid = QString::fromLatin1(readAll(pidFile)).trimmed().toLongLong();
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

#ifndef _WIN32
    // A child that ends while its group is paused (the user's pause coming
    // just as it exits) leaves nothing stopped in its group: the group's
    // keeper, stopped with it, cannot end it by itself.
    void endWhilePausedLeavesNoGroup()
    {
        // As the programs are: the orphans of their children come to them.
        superviseChildren();
        DOSOutputs dos;
        QSignalSpy pieces(&dos, &DOSOutputs::ReceiveOutputs);
        QSignalSpy done(&dos, &DOSOutputs::finished);
        QVERIFY(execute(dos, child("echo up; exec sleep 600", {})));
        QVERIFY(pieces.wait(10000));
        const qint64 pid = dos.processId();
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(groupMembers(pid).size() == 2, 5000); // the child and its keeper
        QVERIFY(dos.suspend());
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(done.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(groupMembers(pid).isEmpty(), 5000);
    }
#endif

private:
#ifndef _WIN32
    // The processes whose group is `group`, from /proc.
    static QList<qint64> groupMembers(qint64 group)
    {
        QList<qint64> members;
        const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool ok = false;
            const qint64 pid = entry.toLongLong(&ok);
            if (!ok)
                continue;
            const QByteArray stat = readAll("/proc/" + entry + "/stat");
            // pid (name) state ppid pgrp ...: the name may hold spaces.
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z")
                members << pid;
        }
        return members;
    }
#endif
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"
