#pragma once
// Reading a file from a folder that other programs and people put entries into as well (the batch folder):
// only a regular file is read, and only the entry of that name itself. A plain open() of a named pipe waits
// until some program opens it for writing, which may be never, and so hangs the reading for good; opening a
// device already acts on it; a symbolic link can lead to any file on the disk, whatever its name says.

#include <QString>

namespace brix::file {

// Opens the entry at `path` for reading when it is itself a regular file: a descriptor (close-on-exec, with
// reads that wait as usual) that the caller closes, and hands to QFile::open(int, ...) where Qt reads it.
// Anything else is refused without waiting and -1 returned, `why` saying what the entry is in words for the
// user ("it is a named pipe, not a regular file"; also "a folder", "a symbolic link", "a device", "a
// socket"), or why the system refused it ("No such file or directory", "Permission denied"). The path
// itself is not in `why`: the caller names the entry. A link is never followed, not even to a regular file;
// links among the folders of the path are. After -1, errno is ENOENT exactly when no entry has that name.
int openRegularFile(const QString& path, QString* why = nullptr);

}  // namespace brix::file
