/*
 * Runs the disc builder from a command line. The arguments are parsed into a TCommand, then the
 * articles are gathered into one TDiscSource from a source file, the bundled sample or an imported
 * poetry package. Glyphs are drawn next, and BuildDisc hands each finished file to a
 * TDiscFolderWriter, which is committed only after the build returns. Progress goes to the error
 * stream through one TProgressPrinter, and the closing summary goes to the output stream. Any
 * std::exception from the build is reported with a "no disc was written" line and exit code 1; bad
 * arguments exit 2 and help exits 0.
 */
#include "tools/mkdisc/lib/build_run.h"

#include "tools/mkdisc/lib/block_encoder.h"
#include "tools/mkdisc/lib/disc_builder.h"
#include "tools/mkdisc/lib/disc_folder.h"
#include "tools/mkdisc/lib/font_glyphs.h"
#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/poetry_import.h"
#include "tools/mkdisc/lib/progress_printer.h"
#include "tools/mkdisc/lib/sample_disc.h"
#include "tools/mkdisc/lib/source_parser.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace yx::mkdisc {

namespace fs = std::filesystem;

namespace {

constexpr const char *kUsage =
    "usage: yunxiu-mkdisc [options] SOURCE OUTDIR\n"
    "       yunxiu-mkdisc [options] --sample OUTDIR\n"
    "       yunxiu-mkdisc [options] --import-chinese-poetry PKGDIR OUTDIR\n"
    "SOURCE is a source file (or a folder holding disc.yxs); see tools/mkdisc/SOURCE-FORMAT.md.\n"
    "options:\n"
    "  --threads N       threads for compression and the dictionary (default: all cores)\n"
    "  --asset-dir DIR   a further folder searched for pictures and page images\n"
    "  --glyph-font NAME the font family tried first for characters outside GBK\n"
    "  --quiet           no progress and no summary\n";

// What the command line asks for; threads stays 0 when no --threads was given, and the core count
// is used later.
struct TCommand
{
    enum class Mode { Source, Sample, Import } mode = Mode::Source;
    std::string input;
    std::string output;
    int threads = 0;
    std::vector<fs::path> assetDirs;
    std::string glyphFont;
    bool quiet = false;
};

// Skips the first argument, the program's name as in argv. Returns nullopt with error set for a
// bad command line, or with error empty for --help. Mode options may repeat and the last one wins,
// and positional arguments are counted only after every option is read.
std::optional<TCommand> ParseCommand(const std::vector<std::string> &args, std::string &error)
{
    TCommand cmd;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the next argument as this option's value and steps i past it, so the value is not
        // read again as an option or a positional argument; it fails when the option comes last.
        const auto value = [&](std::string &into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--sample") {
            cmd.mode = TCommand::Mode::Sample;
        } else if (a == "--import-chinese-poetry") {
            cmd.mode = TCommand::Mode::Import;
        } else if (a == "--quiet") {
            cmd.quiet = true;
        } else if (a == "--threads") {
            std::string v;
            if (!value(v))
                return std::nullopt;
            // atoi gives 0 for text that is not a number, so "--threads x" fails the range check
            // below just as "--threads 0" does.
            cmd.threads = std::atoi(v.c_str());
            if (cmd.threads < 1 || cmd.threads > 256) {
                error = "--threads takes a number from 1 to 256";
                return std::nullopt;
            }
        } else if (a == "--asset-dir") {
            std::string v;
            if (!value(v))
                return std::nullopt;
            cmd.assetDirs.emplace_back(v);
        } else if (a == "--glyph-font") {
            if (!value(cmd.glyphFont))
                return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            // An empty error tells the caller this is a request for help, not a mistake; the
            // remaining arguments are not looked at.
            error.clear();
            return std::nullopt;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            positional.push_back(a);
        }
    }
    // Sample mode takes only OUTDIR; source and import modes take an input and OUTDIR, e.g.
    // "book.yxs out" gives input book.yxs and output out.
    const std::size_t wanted = cmd.mode == TCommand::Mode::Sample ? 1 : 2;
    if (positional.size() != wanted) {
        error = "wrong number of arguments";
        return std::nullopt;
    }
    if (wanted == 1) {
        cmd.output = positional[0];
    } else {
        cmd.input = positional[0];
        cmd.output = positional[1];
    }
    return cmd;
}

// Switches unit only at ten of it, so the number keeps at least two digits: 2048 gives "2048
// bytes", 5000000 gives "4882.8 KB" and 20971520 gives "20.0 MB".
std::string Size(std::uint64_t bytes)
{
    char buf[32];
    if (bytes >= 10ull * 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    else if (bytes >= 10ull * 1024)
        std::snprintf(buf, sizeof buf, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%llu bytes", static_cast<unsigned long long>(bytes));
    return buf;
}

void PrintSummary(std::ostream &out, const fs::path &folder, const TBuildSummary &s, const TFontGlyphReport &glyphs,
                  double seconds, double cpuSeconds, const std::string &stageTimes)
{
    char line[256];
    out << "yunxiu-mkdisc: built " << folder.string() << "\n";
    std::snprintf(line, sizeof line,
                  "  %zu articles, %zu illustrations, %zu page images in %zu files, %zu authors, %zu sections\n",
                  s.articles, s.illustrations, s.pageImages, s.pageImageFiles, s.authors, s.sections);
    out << line;
    out << "  text " << Size(s.textBytes) << " (GBK) -> disc " << Size(s.discBytes) << ", of which MAIN.DIC "
        << Size(s.dictionaryBytes) << "\n";
    std::snprintf(line, sizeof line, "  blocks: %zu compressed, %zu scrambled\n", s.compressedBlocks, s.scrambledBlocks);
    out << line;
    std::snprintf(line, sizeof line, "  custom glyphs: %d half-width, %d full-width (%zu drawn from fonts, %zu without any font)\n",
                  s.halfGlyphs, s.fullGlyphs, glyphs.drawn, glyphs.uncovered.size());
    out << line;
    if (!glyphs.uncovered.empty()) {
        out << "  characters no installed font covers (left blank):";
        // Lists at most the first 20 uncovered characters, then an ellipsis if more remain.
        for (std::size_t i = 0; i < glyphs.uncovered.size() && i < 20; ++i)
            out << " " << CodePointName(glyphs.uncovered[i]);
        if (glyphs.uncovered.size() > 20)
            out << " …";
        out << "\n";
    }
    // The rate divides by wall-clock seconds and shows 0 when the run took no measurable time.
    std::snprintf(line, sizeof line, "  time %.2f s, cpu %.2f s (%.0f articles/s): ", seconds, cpuSeconds,
                  seconds > 0 ? static_cast<double>(s.articles) / seconds : 0.0);
    out << line << stageTimes << "\n";
}

} // namespace

// Converts each QString to a UTF-8 std::string and runs the same command.
int RunMkdisc(const QStringList &arguments, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> args;
    for (const QString &a : arguments)
        args.push_back(a.toStdString());
    return RunMkdisc(args, out, err);
}

int RunMkdisc(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string error;
    const std::optional<TCommand> parsed = ParseCommand(args, error);
    if (!parsed) {
        if (!error.empty())
            err << "yunxiu-mkdisc: " << error << "\n";
        err << kUsage;
        // Help (empty error) exits 0 after the usage text; any argument error exits 2.
        return error.empty() ? 0 : 2;
    }
    const TCommand &cmd = *parsed;
    // Wall time comes from a steady clock, and CPU time from the difference of two
    // ProcessCpuSeconds readings; both appear in the summary.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    // Progress is written to err and is silent under --quiet.
    TProgressPrinter progress(err, !cmd.quiet);
    try {
        TDiscSource source;
        std::unique_ptr<TSampleAssets> assets; // generated pictures live until the disc is written
        if (cmd.mode == TCommand::Mode::Import) {
            progress.Stage("reading");
            TPoetryImportReport importReport;
            ImportChinesePoetry(cmd.input, source, importReport, [&](std::size_t done, std::size_t total) {
                progress.Count("reading", done, total);
            });
            if (!cmd.quiet)
                err << "\r" << importReport.Describe() << "\n";
        } else {
            std::vector<TSourceLine> lines;
            // A copy, so the sample's generated folder can be appended without changing the
            // command.
            std::vector<fs::path> assetDirs = cmd.assetDirs;
            if (cmd.mode == TCommand::Mode::Sample) {
                assets = std::make_unique<TSampleAssets>();
                assetDirs.push_back(assets->Folder());
                TSampleReport sampleReport;
                lines = SampleSourceLines(fs::path(YUNXIU_MKDISC_SAMPLE_DIR), sampleReport);
                if (!sampleReport.warning.empty())
                    err << "yunxiu-mkdisc: " << sampleReport.warning << "\n";
            } else {
                fs::path file(cmd.input);
                std::error_code ec;
                // The error_code form does not throw; if the check fails, the path is read as
                // given.
                if (fs::is_directory(file, ec))
                    file /= "disc.yxs";
                lines = ReadSourceFile(file);
            }
            progress.Stage("reading");
            TSourceParser parser(source, assetDirs);
            parser.Parse(lines);
        }
        progress.Stage("drawing glyphs");
        // Runs after parsing, because the glyphs to draw are the ones the parsed source collected;
        // the report feeds the summary.
        const TFontGlyphReport glyphs = DrawAutomaticGlyphs(source.glyphs, cmd.glyphFont);
        TBuildSettings settings;
        settings.threads = cmd.threads > 0 ? cmd.threads : DefaultThreadCount();
        // A stage reported with a zero total has no count to show, so only its name is shown.
        settings.progress = [&](const std::string &stage, std::size_t done, std::size_t total) {
            if (total > 0)
                progress.Count(stage, done, total);
            else
                progress.Stage(stage);
        };
        // Files are written as they are finished, into a temporary folder moved into place at the end.
        TDiscFolderWriter writer(cmd.output);
        // Each finished file's bytes are moved into the writer, and fileRoom lets a file be
        // written straight into space the writer gives for its final size. Both lambdas capture
        // the writer by reference, so they are only good within this block.
        settings.fileReady = [&](const std::string &name, ByteArray bytes) { writer.Add(name, std::move(bytes)); };
        settings.fileRoom = [&](const std::string &name, std::size_t size) { return writer.Room(name, size); };
        TBuildSummary summary;
        BuildDisc(source, settings, summary);
        progress.Stage("writing");
        // Reached only after BuildDisc returns, so a build that throws never commits anything.
        writer.Commit();
        progress.Stage("done");
        progress.Done();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!cmd.quiet)
            PrintSummary(out, cmd.output, summary, glyphs, seconds, ProcessCpuSeconds() - cpuStart, progress.StageTimes());
        return 0;
    } catch (const TSourceError &e) {
        progress.Done();
        err << "yunxiu-mkdisc: " << e.what() << "\n";
    } catch (const TOutputError &e) {
        progress.Done();
        err << "yunxiu-mkdisc: " << e.what() << "\n";
    } catch (const std::bad_alloc &) {
        progress.Done();
        err << "yunxiu-mkdisc: out of memory\n";
    } catch (const std::exception &e) {
        progress.Done();
        err << "yunxiu-mkdisc: " << e.what() << "\n";
    }
    err << "yunxiu-mkdisc: no disc was written\n";
    return 1;
}

} // namespace yx::mkdisc
