// The split of a batch over nodes (--shard): pinned shard numbers, balance,
// what moves when a shard is added, and the forms --shard accepts.
#include "CliShard.h"

#include <QHash>
#include <QTest>

// Checks shardOf, Shard::takes, parseShard and Shard::journalName without running a conversion.
// The slots share no state, and each key is generated in the test, so no files are needed.
class TestCliShard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nodes of different builds must split alike: these never change. (The
    // numbers come from a separate implementation of the same weights.)
    void pinned_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shard");
        QTest::newRow("plain") << QStringLiteral("clip1.mp4") << 3 << 3;
        QTest::newRow("sub-folder") << QStringLiteral("2019/lecture 01.avi") << 3 << 3;
        // A key outside ASCII also pins how the text is turned into bytes before it is weighed.
        QTest::newRow("accents") << QStringLiteral("été/çà.mkv") << 20 << 6;
        QTest::newRow("full path") << QStringLiteral("/srv/videos/a.mov") << 20 << 15;
        QTest::newRow("one shard") << QStringLiteral("anything") << 1 << 1;
    }
    void pinned()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(int, shard);
        QCOMPARE(shardOf(key, count), shard);
    }

    // Two properties for 3 and 20 shards: asking each shard in turn finds exactly one that takes
    // the key, and the sizes stay near the mean.
    void everyKeyInOneShardBalanced()
    {
        const int keys = 30000;
        for (const int count : {3, 20}) {
            QHash<int, int> sizes;
            for (int i = 0; i < keys; ++i) {
                const QString key = QStringLiteral("archive/clip%1.mp4").arg(i);
                int owners = 0;
                for (int k = 1; k <= count; ++k)
                    owners += Shard{k, count}.takes(key) ? 1 : 0;
                // 0 owners would mean a file that no node converts, 2 a file converted twice.
                QCOMPARE(owners, 1);
                ++sizes[shardOf(key, count)];
            }
            // For 3 shards the mean is 10000 and a size must differ by less than 1000; for 20
            // shards it is 1500 and less than 150. A shard that got no key reads as 0 and fails.
            const double mean = double(keys) / count;
            for (int k = 1; k <= count; ++k)
                QVERIFY2(qAbs(sizes.value(k) - mean) < mean * 0.1,
                         qPrintable(QStringLiteral("shard %1 of %2 holds %3").arg(k).arg(count).arg(sizes.value(k))));
        }
    }

    // One more node takes about its share from the others and nothing moves
    // between the old ones.
    void addingShardMovesOnlyItsShare()
    {
        const int keys = 20000;
        int moved = 0;
        for (int i = 0; i < keys; ++i) {
            const QString key = QStringLiteral("clip%1.avi").arg(i);
            const int before = shardOf(key, 20);
            const int after = shardOf(key, 21);
            if (before != after) {
                // A key may change its shard only by going to the new one, number 21. A plain hash
                // modulo count would fail here, as it reshuffles keys among the old shards too.
                QCOMPARE(after, 21);
                ++moved;
            }
        }
        // Whole-number arithmetic: 20000 / 21 is 952 and a fifth of that is 190, so 763 to 1141
        // moved keys pass.
        QVERIFY2(qAbs(moved - keys / 21) < keys / 21 / 5, qPrintable(QString::number(moved)));
    }

    void forms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<int>("index");               // 0: refused
        QTest::addColumn<int>("count");
        QTest::newRow("first") << "1/3" << QStringList{} << 1 << 3;
        QTest::newRow("last") << "3/3" << QStringList{} << 3 << 3;
        QTest::newRow("alone") << "1/1" << QStringList{} << 1 << 1;
        QTest::newRow("zero") << "0/3" << QStringList{} << 0 << 0;
        QTest::newRow("beyond") << "4/3" << QStringList{} << 0 << 0;
        QTest::newRow("no count") << "2" << QStringList{} << 0 << 0;
        QTest::newRow("words") << "a/b" << QStringList{} << 0 << 0;
        QTest::newRow("signed") << "+1/3" << QStringList{} << 0 << 0;
        QTest::newRow("auto from 1")
            << "auto" << QStringList{"SLURM_ARRAY_TASK_ID=2", "SLURM_ARRAY_TASK_MIN=1", "SLURM_ARRAY_TASK_COUNT=3"}
            << 2 << 3;
        QTest::newRow("auto from 0")
            << "auto" << QStringList{"SLURM_ARRAY_TASK_ID=0", "SLURM_ARRAY_TASK_MIN=0", "SLURM_ARRAY_TASK_COUNT=4"}
            << 1 << 4;
        // Task 14 is two steps of 2 above the minimum 10, so it is the third of three: (14 - 10) /
        // 2 + 1 = 3.
        QTest::newRow("auto in steps")
            << "auto"
            << QStringList{"SLURM_ARRAY_TASK_ID=14", "SLURM_ARRAY_TASK_MIN=10", "SLURM_ARRAY_TASK_COUNT=3",
                           "SLURM_ARRAY_TASK_STEP=2"}
            << 3 << 3;
        // --array=1,5,9 gives no contiguous numbers to count from.
        QTest::newRow("auto list")
            << "auto" << QStringList{"SLURM_ARRAY_TASK_ID=9", "SLURM_ARRAY_TASK_MIN=1", "SLURM_ARRAY_TASK_COUNT=3"}
            << 0 << 0;
        QTest::newRow("auto outside an array") << "auto" << QStringList{"SLURM_JOB_ID=7"} << 0 << 0;
    }
    void forms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, environment);
        QFETCH(int, index);
        QFETCH(int, count);
        QHash<QString, QString> env;
        // Splits at the first '=' only, so a value may itself contain one.
        for (const QString &e : std::as_const(environment))
            env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
        Shard shard;
        QString error;
        // The variables come from the row's table through the callback, so a real SLURM job around
        // the test cannot change the result. A name the row does not list reads as an empty
        // string.
        const bool ok = parseShard(
            text, [&](const char *name) { return env.value(QLatin1String(name)); }, &shard, &error);
        // Index 0 marks a refused row; its count is not compared, but the refusal must leave a
        // message in error.
        QCOMPARE(ok, index > 0);
        if (ok) {
            QCOMPARE(shard.index, index);
            QCOMPARE(shard.count, count);
        } else {
            QVERIFY(!error.isEmpty());
        }
    }

    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    void journalName() { QCOMPARE((Shard{2, 3}.journalName()), QStringLiteral("shard-2-of-3.journal")); }
};

QTEST_GUILESS_MAIN(TestCliShard)
#include "tst_cli_shard.moc"
