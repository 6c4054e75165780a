/*
 * Tests SingleInstanceLock, which takes a named lock inside a given folder so that only one holder
 * at a time succeeds. Each test gets its own TempDir, so lock files from different tests never
 * meet. The cases are: the same holder asking again, release when the holder is destroyed, names
 * that do not clash, names containing path separators, a lock file left by a process that ended
 * without cleanup, and a live holder whose lock file has been backdated.
 */
#include "platform/single_instance.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

namespace yx {
namespace {

using test::TempDir;

QString Folder(const TempDir &dir) { return QString::fromStdString(dir.path().string()); }

TEST(SingleInstanceLock, ASecondHolderIsRefusedWhileTheFirstHoldsIt)
{
    TempDir dir;
    const QString title = QStringLiteral("云岫文库(2003)");
    auto first = std::make_unique<SingleInstanceLock>(title, Folder(dir));
    EXPECT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire()); // asking again keeps it

    SingleInstanceLock second(title, Folder(dir));
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.IsHeld());

    // Destroying the first holder frees the lock, so the second object, refused a moment ago, now
    // succeeds on the same name.
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstanceLock, DifferentNamesDoNotInterfere)
{
    TempDir dir;
    SingleInstanceLock a(QStringLiteral("云岫文库(2003)"), Folder(dir));
    SingleInstanceLock b(QStringLiteral("another"), Folder(dir));
    EXPECT_TRUE(a.TryAcquire());
    EXPECT_TRUE(b.TryAcquire());
}

TEST(SingleInstanceLock, NamesWithSlashesStayInTheLockFolder)
{
    TempDir dir;
    SingleInstanceLock lock(QStringLiteral("a/b\\c"), Folder(dir));
    EXPECT_TRUE(lock.TryAcquire());
    // Neither kind of slash in the name may become a subfolder: the lock file's parent must be the
    // given folder itself.
    EXPECT_EQ(QFileInfo(lock.FileName()).absolutePath(), QFileInfo(Folder(dir)).absoluteFilePath());
}

TEST(SingleInstanceLock, ALockLeftByAKilledProcessIsTakenOver)
{
    TempDir dir;
    const QString name = QStringLiteral("云岫文库(2003)");
    // The child takes the lock and leaves through _exit, so the parent is left with a lock file
    // whose owner no longer runs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock lock(name, Folder(dir));
        // Ends without running destructors, as a killed process would: the lock file stays.
        ::_exit(lock.TryAcquire() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SingleInstanceLock lock(name, Folder(dir));
    // Confirms the test's premise: had the file gone, the takeover below would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(lock.FileName()));
    EXPECT_TRUE(lock.TryAcquire());
}

TEST(SingleInstanceLock, ALockHeldByALiveProcessIsNotTakenOverHoweverOld)
{
    TempDir dir;
    const QString name = QStringLiteral("old");
    SingleInstanceLock holder(name, Folder(dir));
    ASSERT_TRUE(holder.TryAcquire());
    // Make the lock file look a day old.
    QFile file(holder.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The holder is this still-running process, so a day-old modification time alone must not make
    // its lock count as abandoned.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    file.close();

    SingleInstanceLock second(name, Folder(dir));
    EXPECT_FALSE(second.TryAcquire());
}

} // namespace
} // namespace yx
