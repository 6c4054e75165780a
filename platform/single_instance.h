#pragma once
// A named lock that lets one process of a kind run at a time. It is a lock file in the user's
// runtime folder ($XDG_RUNTIME_DIR), named after the given name; the operating system's file lock
// on it tells a live holder from a dead one, so a lock left behind by a killed process is taken over.
// Held until the object is destroyed.
#include <QString>

#include <memory>

class QLockFile;

namespace yx {

class SingleInstanceLock
{
public:
    // lockFolder empty: the user's runtime folder.
    explicit SingleInstanceLock(const QString &name, const QString &lockFolder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // True when this object now holds the lock; false while a live process (or another object of
    // this process) holds it. Never waits.
    bool TryAcquire();
    bool IsHeld() const { return m_held; }
    const QString &FileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace yx
