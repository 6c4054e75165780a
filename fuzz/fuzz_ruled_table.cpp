// A ruled-table block: its head, its measuring and its drawing program on the test canvas.
// Input: byte 0 is the pixels per unit (1..8) and, in bit 3, whether the layout prints; byte 1
// the width available (in tens of pixels); the rest is the block.
#include "fuzz/fuzz_support.h"
#include "render/ruled_table.h"
#include "render/test_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const std::uint8_t mode = in.Byte();
    const int width = 10 * (in.Byte() + 1);
    const ByteArray block = in.Rest();

    static const SettingsBlock settings = [] {
        SettingsBlock s;
        ApplyDefaultSettings(s, fuzz::ScratchDir().dir());
        return s;
    }();
    TRenderState state;
    if (mode & 8)
        state.PrintLineHook = [](TCanvas &, TPoint &, int, int, int) {};
    TTestCanvas measure;
    TTestCanvas canvas;
    const TLayoutContext ctx{settings, state, measure, nullptr};

    RunTableProgram(ctx, canvas, TPoint{5, 7}, 1 + (mode & 7), block);
    MeasureRuledTable(ctx, block, width);
    TPoint point{0, 0};
    DrawRuledTable(ctx, point, canvas, 0, block, width);
    return 0;
}
