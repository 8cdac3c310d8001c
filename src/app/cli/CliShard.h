#pragma once

#include <QString>

#include <functional>

// One node's share of a batch spread over several machines (--shard K/N).
// Every file lands in exactly one of the N shards, decided by its key alone
// (a path relative to the folder named on the command line, or the full
// path of a file named itself), so each node reaches the same split whatever
// its locale, file-system order or core count.
struct Shard
{
    int index = 1; // K, from 1
    int count = 1; // N; 1: no split

    bool active() const { return count > 1; }
    bool takes(const QString &key) const;
    // The journal of this shard in a journal folder: "shard-K-of-N.journal".
    QString journalName() const;
};

// The shard of a key among count: highest-random-weight hashing, so that a
// file never moves when others are added, and only about 1/N of the files
// move when a shard is added. The weights come from FNV-1a (64 bits) over the
// key's UTF-8 bytes, mixed with the shard number; they must never change, or
// nodes of different versions would split a batch differently.
int shardOf(const QString &key, int count);

// Reads "K/N" or "auto" (K = SLURM_ARRAY_TASK_ID relative to
// SLURM_ARRAY_TASK_MIN, in steps of SLURM_ARRAY_TASK_STEP, and
// N = SLURM_ARRAY_TASK_COUNT). False with a description on a bad value.
using EnvironmentLookup = std::function<QString(const char *name)>;
bool parseShard(const QString &text, const EnvironmentLookup &environment, Shard *shard, QString *error);
EnvironmentLookup processEnvironment();

// The CPUs Slurm gave the task (SLURM_CPUS_PER_TASK), 0 when not known:
// --jobs auto counts these, not the whole node's.
int slurmTaskCpus(const EnvironmentLookup &environment);
