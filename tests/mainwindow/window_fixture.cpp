/*
 * Builds test discs and prepares a fake installation for the window tests. BuildDisc writes the
 * source as UTF-8 to disc.yxs, runs the builder named by YUNXIU_MKDISC quietly to make the
 * folder's disc output, and turns each failure into a message. UseInstallation points the shared
 * process values at the program folder, the built disc/ folder and a temp/ folder it creates.
 */
#include "tests/mainwindow/window_fixture.h"

#include "app/common/process_values.h"

#include <QFile>
#include <QProcess>

#include <filesystem>

namespace yx::test {

QString BuildDisc(const TempDir &folder, const QString &source)
{
    const QString sourceFile = QString::fromStdString(folder.file("disc.yxs"));
    QFile file(sourceFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
        return QStringLiteral("cannot write ") + sourceFile;
    file.close();
    QProcess mkdisc;
    mkdisc.start(QStringLiteral(YUNXIU_MKDISC),
                 {QStringLiteral("--quiet"), sourceFile, QString::fromStdString(folder.file("disc"))});
    // Waits at most 120000 ms, two minutes, so a hung builder fails with a message instead of
    // blocking the test.
    if (!mkdisc.waitForFinished(120000))
        return QStringLiteral("yunxiu-mkdisc did not finish");
    if (mkdisc.exitStatus() != QProcess::NormalExit || mkdisc.exitCode() != 0)
        return QString::fromUtf8(mkdisc.readAllStandardError());
    return {};
}

void UseInstallation(const TempDir &program, const TempDir &disc)
{
    std::filesystem::create_directories(program.path() / "temp");
    ProcessValues &process = Process();
    process.programDir = program.dir();
    process.dataDir = disc.dir() + "disc/";
    process.tempDir = program.dir() + "temp/";
    process.pageImagesEnabled = false;
}

} // namespace yx::test
