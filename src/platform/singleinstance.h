#pragma once
// One running copy of a program per user: a lock file that the system releases when the process ends,
// also when it crashes.

#include <QString>

namespace brix {

class SingleInstance {
public:
    // `name` identifies the program ("brix7"); the lock lives in the user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& lockFolder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True when this process holds the lock (no other copy runs).
    bool acquired() const { return m_acquired; }
    // Not acquired, and not because another copy holds the lock: the lock file could not be opened or
    // locked (a folder in its place, no right to write there, ...). failure() then gives the system's
    // reason; whether another copy runs is unknown.
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    QString m_failure;
    int m_fd = -1;
    bool m_acquired = false;
};

}  // namespace brix
