#pragma once
// One progress line on the terminal, rewritten in place; silent when output is not a terminal
// (except that long stages still get one line each) or when switched off.
#include <chrono>
#include <ostream>
#include <string>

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

private:
    void Show(const std::string &text);

    std::ostream &m_out;
    bool m_enabled;
    bool m_terminal;
    bool m_shown = false;
    std::string m_lastStage;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastShow;
};

} // namespace yx::mkdisc
