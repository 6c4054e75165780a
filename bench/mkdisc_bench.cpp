// Disc-building benchmark on the large disc (all Tang and Song shi and the Song ci of the npm
// package chinese-poetry): yunxiu-mkdisc against gzip -9 over the same GBK text, side by side.
//   bench_mkdisc PKGDIR WORKDIR [--rounds N]
// PKGDIR is the unpacked package (the folder holding dist/). WORKDIR receives the text and the disc.
#include "tools/mkdisc/lib/build_run.h"
#include "tools/mkdisc/lib/poetry_import.h"

#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace yx::mkdisc;

namespace {

// Wall-clock seconds from since until now, measured on the monotonic clock so clock changes cannot
// skew a round.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Adds up the sizes of the entries directly in the folder without descending into subfolders; a
// subfolder entry would make file_size throw.
std::uint64_t FolderBytes(const fs::path &folder)
{
    std::uint64_t total = 0;
    for (const auto &e : fs::directory_iterator(folder))
        total += e.file_size();
    return total;
}

// User plus system time of this process (who = RUSAGE_SELF) or of its waited-for children.
double CpuSeconds(int who)
{
    rusage usage{};
    // A failed getrusage call counts as zero CPU time instead of ending the run.
    if (::getrusage(who, &usage) != 0)
        return 0.0;
    // Joins whole seconds and microseconds, so tv_sec 2 and tv_usec 500000 give 2.5.
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Takes the vector by value so the caller's per-round order stays intact. With an even count it
// picks the upper middle value: {1,4,2,3} sorts to {1,2,3,4} and index 2 gives 3. It needs at
// least one value, which rounds >= 1 guarantees.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_mkdisc PKGDIR WORKDIR [--rounds N]\n");
        return 2;
    }
    const fs::path package = argv[1];
    const fs::path work = argv[2];
    int rounds = 3;
    // --rounds is only recognised as the third argument. A non-numeric or zero count from atoi is
    // raised to 1.
    if (argc >= 5 && std::string(argv[3]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[4]));
    // Without a display, the offscreen platform lets QGuiApplication start on a headless machine.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    fs::create_directories(work);

    // The GBK text of every article, as the disc holds it, for gzip.
    TDiscSource source;
    TPoetryImportReport report;
    ImportChinesePoetry(package, source, report);
    // Each article is written as its title, then one line per author, then its body, so gzip
    // compresses the same text the disc holds.
    const fs::path textFile = work / "poems.gbk.txt";
    {
        std::ofstream text(textFile, std::ios::binary);
        for (const TSourceArticle &a : source.articles) {
            text << a.title << '\n';
            for (const std::string &name : a.authors)
                text << name << '\n';
            text << a.body << '\n';
        }
    }
    const std::uint64_t textBytes = fs::file_size(textFile);
    std::printf("articles: %zu, GBK text: %.1f MB (%s)\n", source.articles.size(), textBytes / 1048576.0,
                report.Describe().c_str());

    // Each round overwrites the same .gz file next to the text, and the final report reads that
    // file's size.
    const std::string gzip = "gzip -9 -c '" + textFile.string() + "' > '" + (work / "poems.gbk.txt.gz").string() + "'";
    const fs::path disc = work / "disc";
    std::vector<double> gzipTimes;
    std::vector<double> mkdiscTimes;
    std::vector<double> gzipCpu;
    std::vector<double> mkdiscCpu;
    for (int r = 0; r < rounds; ++r) {
        // The shell is a child too, but its own time is a few milliseconds.
        double cpu = CpuSeconds(RUSAGE_CHILDREN);
        auto start = std::chrono::steady_clock::now();
        if (std::system(gzip.c_str()) != 0) {
            std::fprintf(stderr, "gzip failed\n");
            return 1;
        }
        gzipTimes.push_back(Seconds(start));
        gzipCpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - cpu);
        std::ostringstream out;
        std::ostringstream err;
        // RunMkdisc runs inside this process, so its CPU time shows up in RUSAGE_SELF, including
        // every thread it starts.
        cpu = CpuSeconds(RUSAGE_SELF);
        start = std::chrono::steady_clock::now();
        // Each round imports again from the package, not from the GBK text, and rebuilds the disc
        // in the same folder.
        const int rc = RunMkdisc(std::vector<std::string>{"yunxiu-mkdisc", "--quiet", "--import-chinese-poetry",
                                                          package.string(), disc.string()},
                                 out, err);
        mkdiscTimes.push_back(Seconds(start));
        mkdiscCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
        if (rc != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return 1;
        }
        std::printf("round %d: gzip -9 %.2f s (cpu %.2f s), yunxiu-mkdisc %.2f s (cpu %.2f s)\n", r + 1, gzipTimes.back(),
                    gzipCpu.back(), mkdiscTimes.back(), mkdiscCpu.back());
    }
    const double g = Median(gzipTimes);
    const double m = Median(mkdiscTimes);
    const double gc = Median(gzipCpu);
    const double mc = Median(mkdiscCpu);
    const std::uint64_t discBytes = FolderBytes(disc);
    // MAIN.DIC must exist in the disc folder after the last round, or file_size throws.
    const std::uint64_t dicBytes = fs::file_size(disc / "MAIN.DIC");
    std::printf("gzip -9 over the text: %.2f s (median of %d)\n", g, rounds);
    std::printf("yunxiu-mkdisc:        %.2f s (median of %d), %.0f articles/s, %.2f × gzip\n", m, rounds,
                source.articles.size() / m, m / g);
    std::printf("cpu (user+sys):       gzip -9 %.2f s, yunxiu-mkdisc %.2f s, %.2f × gzip\n", gc, mc, mc / gc);
    std::printf("disc: %.1f MB = %.2f × the GBK text; MAIN.DIC %.1f MB; gzip output %.1f MB\n", discBytes / 1048576.0,
                static_cast<double>(discBytes) / textBytes, dicBytes / 1048576.0,
                fs::file_size(work / "poems.gbk.txt.gz") / 1048576.0);
    // The single check passes when mkdisc's median wall time is no more than gzip's. The exit
    // status stays 0 either way.
    const bool fastEnough = m <= g;
    std::printf("%d passed, %d failed\n", fastEnough ? 1 : 0, fastEnough ? 0 : 1);
    return 0;
}
