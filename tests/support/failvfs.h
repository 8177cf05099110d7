#pragma once
// A disk that fills up on command, under the database layer: every SQLCipher file opened while a
// FailingDisk lives is reached through a file layer that forwards to the ordinary one and, once armed,
// answers writes with SQLITE_FULL, as a full volume does.
//
// Only handles opened after construction go through it: the constructor drops the cached keyed
// handles (brix::db::closeAllConnections()), so a test must not keep a Connection from before. One
// FailingDisk at a time per process.

#include <QByteArray>
#include <QString>

namespace brixtest {

class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();  // heals, drops the cached handles and restores the ordinary file layer

    // The volume has `bytes` of free space left from now on. A write that makes a file longer takes
    // from it, and a write that does not fit fails with nothing written; deleting or shortening a file
    // gives its space back (a rolled-back journal frees what it held, as on a real volume).
    void failWritesAfter(qint64 bytes);
    // The next `calls` writes succeed, every write after them fails, whatever its size.
    void failWriteCallsAfter(int calls);
    // The next `changes` changes to a file go through, and at the one after them the process dies at
    // once, as under kill -9: no destructor, no rollback, nothing flushed. A change is a write, a
    // truncation or a deletion of a file (deleting the rollback journal is the commit).
    void killAtChangeAfter(int changes);
    // Files opened from now on below `folder` are on a volume that refuses file locks, as a network
    // share does whose lock service is down: every lock SQLite asks for is refused as its own file layer
    // refuses it there. The other modes go on as set; heal() leaves this one.
    void refuseLocksBelow(const QString& folder);
    // Writes succeed again.
    void heal();

    // Writes refused since construction.
    int failedWrites() const;
    // Changes made to files since construction, in every mode.
    int changes() const;
    // The same changes in order, two letters each: what was done (w write, t truncation, d deletion) and
    // to which file (D the database, J its rollback journal, W its write-ahead log, T any other).
    QByteArray changeLog() const;

    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
};

}  // namespace brixtest
