// yunxiu-mkdisc: builds a disc from a readable source.
//   yunxiu-mkdisc [options] SOURCE OUTDIR
//   yunxiu-mkdisc [options] --sample OUTDIR
//   yunxiu-mkdisc [options] --import-chinese-poetry PKGDIR OUTDIR
#include "tools/mkdisc/lib/build_run.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Glyphs for characters outside GBK are drawn from fonts, which needs a GUI application;
    // without a display the offscreen platform serves.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder and complains on every run when none is set.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const std::string runtime = "/tmp/runtime-" + std::to_string(::getuid());
        ::mkdir(runtime.c_str(), 0700);
        struct stat st {};
        if (::stat(runtime.c_str(), &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0)
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    QGuiApplication app(argc, argv);
    return yx::mkdisc::RunMkdisc(QCoreApplication::arguments(), std::cout, std::cerr);
}
