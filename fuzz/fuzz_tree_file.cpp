// A catalogue tree file (LANMU.IDX, RIQI.IDX), decoded, and the child index built over it.
// Input: byte 0 picks the children looked up; the rest is the decoded entry bytes.
#include "fuzz/fuzz_support.h"
#include "store/child_index.h"
#include "store/tree_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const std::int32_t pick = in.Byte();
    TDataTree root;
    BuildTree(in.Rest(), Gbk("文章栏目"), root);
    if (!root)
        __builtin_trap();

    TChildIndex children;
    children.Build(root.get());
    // A section path as a header block stores it: child numbers top down.
    const TDataTreeNode *node = root.get();
    for (std::int32_t step : {pick % 4, pick / 4 % 4, -1, pick, 0}) {
        if (!node)
            break;
        node = children.Child(*node, step);
    }
    return 0;
}
