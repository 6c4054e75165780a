/*
 * Times stages and prints throttled progress. Both Stage and Count first pass through Enter, which
 * closes the timing of the previous stage when the name changes. When enabled, they print through
 * Show, which rewrites one line on a terminal and appends whole lines otherwise. Nothing is
 * printed during the first 800 ms, and Done clears any line left on a terminal.
 */
#include "tools/mkdisc/lib/progress_printer.h"

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace yx::mkdisc {

namespace {

// Builds shorter than this print no progress at all.
constexpr auto kQuietStart = std::chrono::milliseconds(800);
// The least time between two displayed counts. The final count, where done equals total, is
// exempt.
constexpr auto kInterval = std::chrono::milliseconds(250);

} // namespace

double ProcessCpuSeconds()
{
    rusage usage{};
    // Returns zero when getrusage fails, so stage CPU times become differences of zeros.
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Whether output is a terminal is judged from stderr, whatever stream out is.
TProgressPrinter::TProgressPrinter(std::ostream &out, bool enabled)
    : m_out(out), m_enabled(enabled), m_terminal(::isatty(STDERR_FILENO) != 0), m_start(std::chrono::steady_clock::now()),
      m_lastShow(m_start), m_stageStart(m_start), m_stageCpuStart(ProcessCpuSeconds())
{
}

void TProgressPrinter::Enter(const std::string &stage)
{
    // Repeating the current stage is a no-op, so calling Count in a loop does not split one stage
    // into many entries.
    if (stage == m_timedStage)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds();
    if (!m_timedStage.empty())
        m_times.push_back({m_timedStage, std::chrono::duration<double>(now - m_stageStart).count(), cpu - m_stageCpuStart});
    m_timedStage = stage;
    m_stageStart = now;
    m_stageCpuStart = cpu;
}

std::string TProgressPrinter::StageTimes() const
{
    std::string out;
    char buf[128];
    auto times = m_times;
    // Adds the stage still running, unless it is named "done".
    if (!m_timedStage.empty() && m_timedStage != "done")
        times.push_back({m_timedStage, std::chrono::duration<double>(std::chrono::steady_clock::now() - m_stageStart).count(),
                         ProcessCpuSeconds() - m_stageCpuStart});
    for (const TStageTime &t : times) {
        std::snprintf(buf, sizeof buf, "%s%s %.2f s (cpu %.2f s)", out.empty() ? "" : ", ", t.stage.c_str(), t.wall, t.cpu);
        out += buf;
    }
    return out;
}

void TProgressPrinter::Show(const std::string &text)
{
    if (m_terminal) {
        // Carriage return plus the ANSI erase-in-line sequence redraws the same line.
        m_out << "\r\x1b[K" << text << std::flush;
        m_shown = true;
    } else {
        m_out << text << "\n" << std::flush;
    }
}

void TProgressPrinter::Stage(const std::string &stage)
{
    Enter(stage);
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_start < kQuietStart) {
        m_lastStage = stage;
        return;
    }
    // A terminal redraws the stage line every time, while a log gets a line only when the stage
    // changes.
    if (stage != m_lastStage || m_terminal)
        Show("yunxiu-mkdisc: " + stage + " …");
    m_lastStage = stage;
    m_lastShow = now;
}

void TProgressPrinter::Count(const std::string &stage, std::size_t done, std::size_t total)
{
    Enter(stage);
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    // After the quiet start, the final count is always shown, regardless of the interval.
    if (now - m_start < kQuietStart || (now - m_lastShow < kInterval && done < total))
        return;
    if (!m_terminal && stage == m_lastStage)
        return; // a log gets one line per stage
    char buf[160];
    std::snprintf(buf, sizeof buf, "yunxiu-mkdisc: %s %zu/%zu (%d%%)", stage.c_str(), done, total,
                  total ? static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total)) : 100);
    Show(buf);
    m_lastStage = stage;
    m_lastShow = now;
}

void TProgressPrinter::Done()
{
    if (m_shown && m_terminal)
        m_out << "\r\x1b[K" << std::flush;
    m_shown = false;
}

} // namespace yx::mkdisc
