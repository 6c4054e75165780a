#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace yx {

namespace {

// The name as a file name: path separators and control characters become '_'.
QString LockFileName(const QString &name)
{
    QString result;
    for (const QChar c : name)
        result += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    if (result.isEmpty() || result == QStringLiteral(".") || result == QStringLiteral(".."))
        result = QStringLiteral("_") + result;
    return result + QStringLiteral(".lock");
}

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &name, const QString &lockFolder)
    : m_fileName((lockFolder.isEmpty() ? RuntimeFolder() : lockFolder) + u'/' + LockFileName(name))
    , m_lock(std::make_unique<QLockFile>(m_fileName))
{
    // The lock is held for the whole run: it must never go stale by age, only by its holder dying.
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::TryAcquire()
{
    if (!m_held) {
        QDir().mkpath(QFileInfo(m_fileName).absolutePath());
        m_held = m_lock->tryLock(0);
    }
    return m_held;
}

} // namespace yx
