#pragma once
// A named pipe put where a file is read, to show whether a reading opens it: opened for reading, a named pipe
// waits until some program opens it for writing, which may be never, and the reading hangs for good.

#include <QByteArray>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace brixtest {

// A writer of the named pipe at `path`, waiting for a reader from the start. Should the code under test open
// the pipe for reading, the writer comes: the reading goes on (finding the pipe empty) instead of hanging,
// and release() tells.
class PipeWriter {
public:
    explicit PipeWriter(const QByteArray& path) : m_path(path)
    {
        m_thread = std::thread([this] {
            const int w = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
            if (w < 0)
                return;
            if (!m_releasing)
                m_openedByReading = true;
            ::close(w);
        });
    }
    ~PipeWriter() { release(); }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    // Lets the writer go through a reader of the test's own that waits for nobody; true when the code under
    // test had opened the pipe for reading.
    bool release()
    {
        if (m_thread.joinable()) {
            m_releasing = true;
            const int r = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_thread.join();
            if (r >= 0)
                ::close(r);
        }
        return m_openedByReading;
    }

private:
    QByteArray m_path;
    std::thread m_thread;
    std::atomic<bool> m_releasing{false};
    std::atomic<bool> m_openedByReading{false};
};

}  // namespace brixtest
