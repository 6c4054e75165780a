/*
 * Maps a folder number to a path. The Windows-directory codes, both the shell numbers and the
 * header's sfWindows and sfSystem, resolve to a folder tree under the user's data home, and that
 * tree is made again on every request. Every other code goes through UserFolder to QStandardPaths,
 * where an empty result stands for a code with no counterpart. Paths are cleaned with
 * QDir::cleanPath before they are returned.
 */
#include "platform/special_folders.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace yx {

namespace {

// Shell folder numbers of the user's folders the program might ask for.
constexpr int kDesktop = 0x00;
constexpr int kDocuments = 0x05;
constexpr int kMusic = 0x0d;
constexpr int kVideos = 0x0e;
constexpr int kDesktopFolder = 0x10;
constexpr int kFonts = 0x14;
constexpr int kAppData = 0x1a;
constexpr int kLocalAppData = 0x1c;
constexpr int kInternetCache = 0x20;
constexpr int kWindowsFolder = 0x24;
constexpr int kSystemFolder = 0x25;
constexpr int kPictures = 0x27;
constexpr int kProfile = 0x28;
constexpr int kSystemX86Folder = 0x29;

// An empty location stays "", so callers can still read it as "no such folder". A non-empty path
// loses redundant separators, "." and ".." parts, and any trailing slash.
QString Clean(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString WindowsFolder()
{
    // A non-empty override wins and is used as given, only cleaned, so a relative value stays
    // relative.
    if (const char *dir = std::getenv("YUNXIU_WINDOWS_DIR"); dir && *dir)
        return Clean(QString::fromLocal8Bit(dir));
    QString dataHome;
    // XDG_DATA_HOME counts only when it is absolute; an unset, empty or relative value falls back
    // to ~/.local/share. Example: XDG_DATA_HOME=/data gives /data/yunxiu/windows.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        dataHome = QString::fromLocal8Bit(xdg);
    else
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return Clean(dataHome + QStringLiteral("/yunxiu/windows"));
}

// The Windows folder, made sure to exist with its system and TEMP folders.
QString PreparedWindowsFolder()
{
    const QString windows = WindowsFolder();
    // mkpath also creates the windows folder itself as the parent of these and does nothing for
    // folders that already exist. Its result is ignored, so the path is returned even when it
    // could not be made.
    QDir().mkpath(windows + QStringLiteral("/system"));
    QDir().mkpath(windows + QStringLiteral("/TEMP"));
    return windows;
}

QString UserFolder(int code)
{
    auto location = [](QStandardPaths::StandardLocation where) {
        return Clean(QStandardPaths::writableLocation(where));
    };
    // The two desktop numbers share one location. Application data maps to the generic config
    // folder, and local application data to the generic data folder.
    switch (code) {
    case kDesktop:
    case kDesktopFolder:
        return location(QStandardPaths::DesktopLocation);
    case kDocuments:
        return location(QStandardPaths::DocumentsLocation);
    case kMusic:
        return location(QStandardPaths::MusicLocation);
    case kVideos:
        return location(QStandardPaths::MoviesLocation);
    case kPictures:
        return location(QStandardPaths::PicturesLocation);
    case kFonts:
        return location(QStandardPaths::FontsLocation);
    case kAppData:
        return location(QStandardPaths::GenericConfigLocation);
    case kLocalAppData:
        return location(QStandardPaths::GenericDataLocation);
    case kInternetCache:
        return location(QStandardPaths::GenericCacheLocation);
    case kProfile:
        return location(QStandardPaths::HomeLocation);
    default:
        return {};
    }
}

} // namespace

std::string SpecialFolderPath(int code, bool create)
{
    // Windows-directory codes are answered before the user folders and ignore create, since they
    // are made on every call anyway.
    switch (code) {
    case sfWindows:
    case kWindowsFolder:
        return PreparedWindowsFolder().toStdString();
    case sfSystem:
    case kSystemFolder:
    case kSystemX86Folder:
        return (PreparedWindowsFolder() + QStringLiteral("/system")).toStdString();
    default:
        break;
    }
    const QString folder = UserFolder(code);
    // The empty check keeps codes without a counterpart away from mkpath.
    if (create && !folder.isEmpty())
        QDir().mkpath(folder);
    return folder.toStdString();
}

} // namespace yx
