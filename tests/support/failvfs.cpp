/*
 * Implements FailingDisk as an SQLite file layer wrapped around the default one: each file it
 * opens holds the default layer's file object right behind its own, and every call is forwarded
 * there. Writes, truncations and deletions first pass change(), which logs them and in kill mode
 * raises SIGKILL, then take() or giveBack(), which charge or refund a free-space budget or a call
 * count. That state is one process-wide DiskState under a mutex, set by the FailingDisk methods
 * and read by the file methods. The constructor registers the layer as default and the destructor
 * puts the original back.
 */
#include "support/failvfs.h"

#include "platform/db/database.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>


#include <mutex>

#include <csignal>
#include <sys/stat.h>

namespace brixtest {

namespace {

// Calls counts each take(), that is every write and each truncation that lengthens a file,
// whatever its size.
enum class Mode { Off, Space, Calls, Kill };

// callsLeft serves Calls and Kill mode alike; failed, changes and log are reset only by the
// constructor.
struct DiskState {
    std::mutex mutex;
    Mode mode = Mode::Off;
    qint64 freeBytes = 0;
    int callsLeft = 0;
    int failed = 0;
    int changes = 0;
    QByteArray log;
    QByteArray lockless;  // files below this folder are on a volume that refuses locks
};

// A function-local static, built once on first use, so FailingDisk and the file methods reach the
// same state.
DiskState& state()
{
    static DiskState s;
    return s;
}

sqlite3_vfs* g_real = nullptr;  // the file layer we forward to

// Our file object; the ordinary layer's own file object follows it in the same allocation.
struct ShimFile {
    // Must stay first: SQLite passes a pointer to the start of the allocation, and every cast from
    // sqlite3_file* to ShimFile* relies on that.
    sqlite3_file base;
    sqlite3_file* real;
    char letter;  // of the change log
    bool noLocks;  // on the volume that refuses locks
};

constexpr int shimHeader()
{
    // Rounds up to a multiple of 8 so the inner file object after it is 8-byte aligned: a 27-byte
    // header would take 32.
    return int((sizeof(ShimFile) + 7) & ~size_t(7));
}

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

sqlite3_int64 sizeOf(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    // A failed size query counts as 0, so xWrite then charges the whole end offset as growth.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
        return 0;
    return size;
}

// Counts a change to a file; in the kill mode, the one that may not happen ends the process first.
void change(char what, char file)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Checks before counting: after killAtChangeAfter(2) the first two changes bring callsLeft to
    // 1 and then 0, and the third finds 0 and raises SIGKILL before it is logged or made.
    if (s.mode == Mode::Kill && s.callsLeft-- <= 0)
        std::raise(SIGKILL);
    ++s.changes;
    s.log.append(what).append(file);
}

// The letter of the change log for a file opened with `flags`, or named `name`.
char fileLetter(int flags)
{
    // Main-database flags win over journal and WAL; temporary and other files are T.
    if (flags & SQLITE_OPEN_MAIN_DB)
        return 'D';
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
        return 'J';
    if (flags & SQLITE_OPEN_WAL)
        return 'W';
    return 'T';
}
char fileLetter(const char* name)
{
    // Deletion gets only a name, so the suffix decides; any name without one of these suffixes
    // logs as T.
    const QByteArray n(name ? name : "");
    if (n.endsWith("-journal"))
        return 'J';
    if (n.endsWith("-wal"))
        return 'W';
    return 'T';
}

// Takes the space a change of `growth` bytes needs; false when the disk refuses it.
bool take(qint64 growth)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    switch (s.mode) {
    case Mode::Off:
    case Mode::Kill:
        return true;
    case Mode::Space:
        // A write of zero growth passes even with no bytes left; a refused one takes nothing.
        if (growth > s.freeBytes) {
            ++s.failed;
            return false;
        }
        s.freeBytes -= growth;
        return true;
    case Mode::Calls:
        if (s.callsLeft <= 0) {
            ++s.failed;
            return false;
        }
        --s.callsLeft;
        return true;
    }
    return true;
}

void giveBack(qint64 bytes)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only space is refunded; in Calls mode freed bytes bring no calls back.
    if (s.mode == Mode::Space)
        s.freeBytes += bytes;
}

// ----- file methods: all forwarded, writes and truncation first asked of the disk

int xClose(sqlite3_file* f)
{
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off)
{
    return inner(f)->pMethods->xRead(inner(f), buf, amt, off);
}
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off)
{
    sqlite3_file* r = inner(f);
    // Logged before the space check, so a refused write still counts as a change, and in kill mode
    // the process dies before the file is touched.
    change('w', reinterpret_cast<ShimFile*>(f)->letter);
    // Only the part past the end counts: 4096 bytes at offset 8192 of a 10000-byte file grow it by
    // 2288, and an overwrite inside it by 0.
    const qint64 growth = qMax<qint64>(0, off + amt - sizeOf(r));
    if (!take(growth))
        return SQLITE_FULL;
    const int rc = r->pMethods->xWrite(r, buf, amt, off);
    if (rc != SQLITE_OK)
        giveBack(growth);
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* r = inner(f);
    change('t', reinterpret_cast<ShimFile*>(f)->letter);
    const qint64 before = sizeOf(r);
    // Lengthening draws on the budget; shortening refunds only once it has succeeded.
    if (size > before && !take(size - before))
        return SQLITE_FULL;
    const int rc = r->pMethods->xTruncate(r, size);
    if (rc == SQLITE_OK && size < before)
        giveBack(before - size);
    return rc;
}
int xSync(sqlite3_file* f, int flags)
{
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
// Where the volume refuses locks, fcntl answers ENOLCK, which SQLite's own layer turns into
// SQLITE_BUSY for a lock and SQLITE_IOERR_CHECKRESERVEDLOCK for a look at one.
int xLock(sqlite3_file* f, int level)
{
    // Only requests above SQLITE_LOCK_NONE are refused; xUnlock always goes through.
    if (reinterpret_cast<ShimFile*>(f)->noLocks && level > SQLITE_LOCK_NONE)
        return SQLITE_BUSY;
    return inner(f)->pMethods->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    if (reinterpret_cast<ShimFile*>(f)->noLocks)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int pg, int pgsz, int extend, void volatile** pp)
{
    sqlite3_file* r = inner(f);
    // Shared memory and mapping are forwarded only when the inner method table is new enough to
    // have them.
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmMap(r, pg, pgsz, extend, pp) : SQLITE_IOERR_SHMMAP;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    sqlite3_file* r = inner(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmLock(r, offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void xShmBarrier(sqlite3_file* f)
{
    sqlite3_file* r = inner(f);
    if (r->pMethods->iVersion >= 2)
        r->pMethods->xShmBarrier(r);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    sqlite3_file* r = inner(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmUnmap(r, deleteFlag) : SQLITE_OK;
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** pp)
{
    sqlite3_file* r = inner(f);
    // Without mapping in the inner table, a null *pp with SQLITE_OK tells SQLite to read through
    // xRead instead.
    if (r->pMethods->iVersion >= 3)
        return r->pMethods->xFetch(r, off, amt, pp);
    *pp = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    sqlite3_file* r = inner(f);
    return r->pMethods->iVersion >= 3 ? r->pMethods->xUnfetch(r, off, p) : SQLITE_OK;
}

const sqlite3_io_methods g_methods = {
    3,         xClose,       xRead,         xWrite,      xTruncate,          xSync,
    xFileSize, xLock,        xUnlock,       xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,     xFetch,
    xUnfetch,
};

// ----- the file layer itself

int vOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // Both method pointers are cleared first: when the real open fails and leaves its pointer
    // null, base stays null too, and SQLite then calls no xClose on this file.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + shimHeader());
    shim->real->pMethods = nullptr;
    shim->letter = fileLetter(flags);
    {
        DiskState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Decided once, at open: a later refuseLocksBelow() does not reach files already open.
        shim->noLocks = !s.lockless.isEmpty() && name && QByteArray(name).startsWith(s.lockless);
    }
    // The real layer fills the part of the same buffer behind the header; szOsFile in shimVfs()
    // makes the buffer big enough for both.
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    if (shim->real->pMethods)
        shim->base.pMethods = &g_methods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    change('d', fileLetter(name));
    struct stat st {};
    // Measured before deleting, as it cannot be after; a missing file counts 0, and the refund
    // waits for a successful delete.
    const qint64 size = ::stat(name, &st) == 0 ? qint64(st.st_size) : 0;
    const int rc = g_real->xDelete(g_real, name, syncDir);
    if (rc == SQLITE_OK)
        giveBack(size);
    return rc;
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name)
{
    return g_real->xDlOpen(g_real, name);
}
void vDlError(sqlite3_vfs*, int n, char* msg)
{
    g_real->xDlError(g_real, n, msg);
}
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return g_real->xDlSym(g_real, h, sym);
}
void vDlClose(sqlite3_vfs*, void* h)
{
    g_real->xDlClose(g_real, h);
}
int vRandomness(sqlite3_vfs*, int n, char* out)
{
    return g_real->xRandomness(g_real, n, out);
}
int vSleep(sqlite3_vfs*, int us)
{
    return g_real->xSleep(g_real, us);
}
int vCurrentTime(sqlite3_vfs*, double* t)
{
    return g_real->xCurrentTime(g_real, t);
}
int vGetLastError(sqlite3_vfs*, int n, char* msg)
{
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, msg) : 0;
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return g_real->xCurrentTimeInt64(g_real, t);
}
int vSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p)
{
    return g_real->xSetSystemCall(g_real, name, p);
}
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs*, const char* name)
{
    return g_real->xGetSystemCall(g_real, name);
}
const char* vNextSystemCall(sqlite3_vfs*, const char* name)
{
    return g_real->xNextSystemCall(g_real, name);
}

sqlite3_vfs& shimVfs()
{
    static sqlite3_vfs v = [] {
        // Looked up inside the one-time initialiser, which the constructor runs before registering
        // the shim as default, so this is the ordinary layer; later calls reuse the struct without
        // looking again.
        g_real = sqlite3_vfs_find(nullptr);
        Q_ASSERT(g_real && g_real->iVersion >= 3);
        sqlite3_vfs s {};
        s.iVersion = 3;
        s.szOsFile = shimHeader() + g_real->szOsFile;
        s.mxPathname = g_real->mxPathname;
        s.zName = "brixtest-failing-disk";
        s.xOpen = vOpen;
        s.xDelete = vDelete;
        s.xAccess = vAccess;
        s.xFullPathname = vFullPathname;
        s.xDlOpen = vDlOpen;
        s.xDlError = vDlError;
        s.xDlSym = vDlSym;
        s.xDlClose = vDlClose;
        s.xRandomness = vRandomness;
        s.xSleep = vSleep;
        s.xCurrentTime = vCurrentTime;
        s.xGetLastError = vGetLastError;
        s.xCurrentTimeInt64 = vCurrentTimeInt64;
        s.xSetSystemCall = vSetSystemCall;
        s.xGetSystemCall = vGetSystemCall;
        s.xNextSystemCall = vNextSystemCall;
        return s;
    }();
    return v;
}

}  // namespace

FailingDisk::FailingDisk()
{
    // Made the default (second argument 1), then the cached connections are closed so the handles
    // opened next go through it.
    sqlite3_vfs_register(&shimVfs(), 1);
    brix::db::closeAllConnections();
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::Off;
    s.failed = 0;
    s.changes = 0;
    s.log.clear();
    s.lockless.clear();
}

FailingDisk::~FailingDisk()
{
    // Disarmed first so the writes made while connections close are neither refused nor fatal; the
    // ordinary layer then becomes default again.
    heal();
    brix::db::closeAllConnections();
    sqlite3_vfs_unregister(&shimVfs());
    sqlite3_vfs_register(g_real, 1);
}

void FailingDisk::failWritesAfter(qint64 bytes)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Replaces any earlier mode; with 0 bytes, writes that do not lengthen a file still pass.
    s.mode = Mode::Space;
    s.freeBytes = bytes;
}

void FailingDisk::failWriteCallsAfter(int calls)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::Calls;
    s.callsLeft = calls;
}

void FailingDisk::killAtChangeAfter(int changes)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::Kill;
    // Shares callsLeft with Calls mode, counted down by change() instead of take().
    s.callsLeft = changes;
}

void FailingDisk::refuseLocksBelow(const QString& folder)
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Absolute, cleaned, in the file system's encoding and with a trailing '/', so /data/share
    // covers /data/share/x.db but not /data/shared.db.
    s.lockless = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) + '/';
}

void FailingDisk::heal()
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the mode changes; counters, log and the lock folder stay.
    s.mode = Mode::Off;
}

int FailingDisk::failedWrites() const
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.failed;
}

int FailingDisk::changes() const
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.changes;
}

QByteArray FailingDisk::changeLog() const
{
    DiskState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.log;
}

}  // namespace brixtest
