#pragma once
// What the window tests share: a splash form that only counts, a disc built from a source text by
// yunxiu-mkdisc, an installation folder the process values point at, and finding components by
// their names.
#include "mainwindow/splash_host.h"
#include "tests/support/temp_dir.h"

#include <QObject>
#include <QString>

#include <cstdlib>

namespace yx::test {

class TFakeSplash : public TSplashHost
{
public:
    int timerStarts = 0;
    int shows = 0;
    int hides = 0;
    void EnableStartMainTimer() override { ++timerStarts; }
    void ShowSplash() override { ++shows; }
    void HideSplash() override { ++hides; }
};

// Writes source (the disc source text) into folder and builds it into folder + "disc/". Returns
// an empty text, or what went wrong.
QString BuildDisc(const TempDir &folder, const QString &source);

// Points the process values at an installation in program (with its temp/ folder) reading the
// disc built into disc; page images are off.
void UseInstallation(const TempDir &program, const TempDir &disc);

// The child of root with this object name; a missing one ends the test program.
template <typename T>
T *Component(const QObject *root, const char *name)
{
    T *child = root->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no component %s", name);
    return child;
}

} // namespace yx::test
