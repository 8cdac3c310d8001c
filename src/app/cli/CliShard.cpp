// One node's share of a batch spread over several machines (--shard K/N).
#include "CliShard.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QRegularExpression>


namespace {

// Decides which of N machines handles a file, and reads that choice from the command line or from
// Slurm's variables. parseShard turns "K/N" or "auto" into an index and a count; Shard::takes then
// compares that index with shardOf, which hashes the key once, derives a weight for each shard
// number from it and picks the largest. The nodes exchange nothing, so they agree only while they
// use the same count and the same keys.
quint64 fnv1a64(const QByteArray &bytes)
{
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Whether plain char is signed depends on the platform; without quint8 a byte from 0x80 up
        // could be sign-extended and give another hash there.
        h ^= quint64(quint8(c));
        h *= 0x100000001b3ULL;
    }
    return h;
}

// The 64-bit finaliser of MurmurHash3: spreads every input bit over the
// result, which FNV-1a alone does poorly for keys that differ only at the end.
quint64 mix64(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Leaves *value alone on failure, as for an unset variable; negative numbers pass, so callers
// check the range.
bool readCount(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

} // namespace

int shardOf(const QString &key, int count)
{
    if (count <= 1)
        return 1;
    const quint64 base = fnv1a64(key.toUtf8());
    int best = 1;
    quint64 bestWeight = 0;
    for (int k = 1; k <= count; ++k) {
        const quint64 weight = mix64(base ^ (quint64(k) * 0x9e3779b97f4a7c15ULL));
        // Strictly greater: on equal weights the lowest shard number wins, on every node alike.
        if (k == 1 || weight > bestWeight) {
            best = k;
            bestWeight = weight;
        }
    }
    return best;
}

bool Shard::takes(const QString &key) const
{
    return !active() || shardOf(key, count) == index;
}

QString Shard::journalName() const
{
    return QStringLiteral("shard-%1-of-%2.journal").arg(index).arg(count);
}

EnvironmentLookup processEnvironment()
{
    return [](const char *name) { return QString::fromLocal8Bit(qgetenv(name)); };
}

bool parseShard(const QString &text, const EnvironmentLookup &environment, Shard *shard, QString *error)
{
    if (text == QLatin1String("auto")) {
        int id = 0, min = 0, count = 0, step = 1;
        if (!readCount(environment("SLURM_ARRAY_TASK_ID"), &id)
            || !readCount(environment("SLURM_ARRAY_TASK_COUNT"), &count)) {
            *error = QCoreApplication::translate("kestrovid-cli", "--shard auto needs a Slurm array task (SLURM_ARRAY_TASK_ID and "
                                    "SLURM_ARRAY_TASK_COUNT are not set)");
            return false;
        }
        if (!readCount(environment("SLURM_ARRAY_TASK_MIN"), &min))
            min = 0;
        if (!readCount(environment("SLURM_ARRAY_TASK_STEP"), &step) || step < 1)
            step = 1;
        const int offset = id - min;
        // With --array=3-9:2 the count is 4, and task 7 has offset 4, a multiple of 2, so it
        // becomes shard 3 of 4. An irregular list such as 1,2,10 can leave a task beyond the
        // count, which is refused here.
        if (count < 1 || offset < 0 || offset % step != 0 || offset / step >= count) {
            *error = QCoreApplication::translate("kestrovid-cli", "--shard auto: array task %1 is not one of %2 tasks from %3 in steps of %4; "
                                    "give the array as a range (--array=1-N) or use --shard K/N")
                         .arg(id)
                         .arg(count)
                         .arg(min)
                         .arg(step);
            return false;
        }
        shard->index = offset / step + 1;
        shard->count = count;
        return true;
    }
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,6})/([0-9]{1,6})$"));
    const QRegularExpressionMatch m = form.match(text);
    // Text that does not match gives 0/0 and fails the same range check as 0/4 or 5/4.
    const int k = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (k < 1 || k > n) {
        *error = QCoreApplication::translate("kestrovid-cli", "--shard takes K/N with K from 1 to N (1/4 ... 4/4), or auto");
        return false;
    }
    shard->index = k;
    shard->count = n;
    return true;
}

int slurmTaskCpus(const EnvironmentLookup &environment)
{
    int cpus = 0;
    return readCount(environment("SLURM_CPUS_PER_TASK"), &cpus) && cpus > 0 ? cpus : 0;
}
