#include "platform/shell_execute.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace yx {

namespace {

// "scheme:" with a scheme of two or more letters, so a lone drive-like letter is not taken as one.
bool IsWebAddress(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

bool OpenWithDesktop(const QString &target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace

bool ShellExecute(const std::string &file, const std::string &parameters, ShowCommand /*show*/)
{
    const QString target = QString::fromStdString(file);
    if (target.isEmpty())
        return false;
    if (IsWebAddress(target) && !QFileInfo::exists(target))
        return OpenWithDesktop(target);

    const QFileInfo info(target);
    if (!info.exists())
        return false;
    if (info.isFile() && info.isExecutable()) {
        const QStringList arguments = QProcess::splitCommand(QString::fromStdString(parameters));
        return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
    }
    return OpenWithDesktop(info.absoluteFilePath());
}

} // namespace yx
