#pragma once
// One progress line on the terminal, rewritten in place; silent when output is not a terminal
// (except that long stages still get one line each) or when switched off.
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace yx::mkdisc {

// User and system time of every thread of the process so far, in seconds.
double ProcessCpuSeconds();

class TProgressPrinter
{
public:
    TProgressPrinter(std::ostream &out, bool enabled);
    ~TProgressPrinter() { Done(); }
    TProgressPrinter(const TProgressPrinter &) = delete;
    TProgressPrinter &operator=(const TProgressPrinter &) = delete;

    void Stage(const std::string &stage);
    void Count(const std::string &stage, std::size_t done, std::size_t total);
    // Clears the line.
    void Done();
    // Seconds spent in each stage so far, in order, wall and processor time of all threads
    // ("reading 1.2 s (cpu 2.1 s), blocks 2.0 s (cpu 3.9 s)").
    std::string StageTimes() const;

private:
    void Show(const std::string &text);

    std::ostream &m_out;
    bool m_enabled;
    bool m_terminal;
    bool m_shown = false;
    std::string m_lastStage;
    std::string m_timedStage; // the stage the clock runs for
    struct TStageTime
    {
        std::string stage;
        double wall;
        double cpu;
    };
    std::vector<TStageTime> m_times;
    void Enter(const std::string &stage);
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastShow;
    std::chrono::steady_clock::time_point m_stageStart;
    double m_stageCpuStart;
};

} // namespace yx::mkdisc
