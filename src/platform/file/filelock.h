#pragma once
// Telling a file that a live process is writing from one its writer left behind when it was killed.

namespace brix::file {

enum class Lock {
    Taken,        // this descriptor holds the lock now
    Held,         // another open of the file holds it: its writer is alive
    Unavailable,  // the volume takes no such locks: whether a writer is alive cannot be told
};

// Takes a whole-file write lock owned by the open file, not by the process (fcntl F_OFD_SETLK), without
// waiting: it conflicts with any other open of the file, in this process too, and ends when the last
// descriptor of this open is closed or its process ends, however it ends. `fd` must be open for writing.
Lock tryLock(int fd);

// A share's lock service may refuse one client's locks while another client's work (two copies of the
// program on one share). Tests stand for the refused client with this: from now on every lock this process
// asks for is refused as such a volume refuses it (ENOLCK), the files themselves staying real. False takes
// real locks again.
void refuseLocksForTesting(bool refuse);

}  // namespace brix::file
