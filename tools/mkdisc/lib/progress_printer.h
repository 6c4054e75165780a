#pragma once
// One progress line on the terminal, rewritten in place; silent when output is not a terminal
// (except that long stages still get one line each) or when switched off.
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace yx::mkdisc {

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
    // Seconds spent in each stage so far, in order ("reading 1.2 s, blocks 2.0 s").
    std::string StageTimes() const;

private:
    void Show(const std::string &text);

    std::ostream &m_out;
    bool m_enabled;
    bool m_terminal;
    bool m_shown = false;
    std::string m_lastStage;
    std::string m_timedStage; // the stage the clock runs for
    std::vector<std::pair<std::string, double>> m_times;
    void Enter(const std::string &stage);
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastShow;
    std::chrono::steady_clock::time_point m_stageStart;
};

} // namespace yx::mkdisc
