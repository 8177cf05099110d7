/*
 * Takes an open-file write lock without waiting and reports it taken, held by another open, or
 * unavailable; a process-wide flag can make every attempt fail as ENOLCK.
 */
#include "platform/file/filelock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>

namespace brix::file {

namespace {
std::atomic<bool> g_refuseLocks{false};
}  // namespace

Lock tryLock(int fd)
{
    // Zeroed: start 0 with length 0 covers the whole file, and open-file locks require l_pid to be
    // 0.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (g_refuseLocks.load(std::memory_order_relaxed))
        errno = ENOLCK;
    else if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return Lock::Taken;
    // Only EAGAIN or EACCES means a conflicting lock; any other errno, the flag's ENOLCK included,
    // is read as a volume without locks.
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unavailable;
}

void refuseLocksForTesting(bool refuse)
{
    g_refuseLocks.store(refuse, std::memory_order_relaxed);
}

}  // namespace brix::file
