// The content markup of an article's preface, body or epilogue.
// Input: byte 0 picks the style set (low two bits) and the hit options (bits 2 and 3); the
// rest is the markup text. Illustration 1 is a ruled table, 2 a picture, 3 a table a picture
// marker may refer to; every other number is unreadable.
#include "fuzz/fuzz_disc.h"
#include "store/article_reader.h"
#include "store/content_parser.h"
#include "store/item_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::uint8_t styleSets[] = {ssEpilogue, ssBody, ssPreface, ssBody};
    const std::string text = in.RestString();

    static const TSearchList conditions = fuzz::MarkingConditions();
    THitOptions options;
    options.markAllMatches = mode & 4;
    options.fullTextIncludesTitles = mode & 8;
    THitMarks marks;
    marks.Reset(conditions);
    THitMarker marker(conditions, options, marks);

    const TIllustrationReader illustrations = [](std::int32_t number, TIllustration &out) -> int {
        switch (number) {
        case 1:
        case 3:
            out.bytes = fuzz::SmallTableBlock();
            return number == 1 ? itTable : itTableToo;
        case 2:
            out.picture = std::make_shared<TBitmap>(TBitmap{2, 1, {0xFFFFFF, 0}});
            return itBmp;
        default:
            return 0;
        }
    };
    TSectionList sections;
    ParseContent(text, styleSets[mode & 3], illustrations, marker, sections);
    SectionsText(sections);
    return 0;
}
