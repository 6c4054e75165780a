#include "render/widgets/text_title.h"

namespace yx {

TTitledText SplitTitledText(std::string_view text)
{
    TTitledText out;
    if (text.empty() || text.front() != 'w') {
        out.body.assign(text);
        return out;
    }
    std::size_t i = 1;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 'w') {
            out.title.assign(text.substr(1, i - 1));
            out.body.assign(text.substr(i + 1));
            return out;
        }
        // A lead byte takes its trail byte with it (a lone lead byte at the end stands alone).
        i += c > 128 && i + 1 < text.size() ? 2 : 1;
    }
    out.body.assign(text.substr(1));
    return out;
}

} // namespace yx
