#include "platform/file/filelock.h"

#include <cerrno>
#include <fcntl.h>

namespace brix::file {

Lock tryLock(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unavailable;
}

}  // namespace brix::file
