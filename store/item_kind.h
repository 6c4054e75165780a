#pragma once
// What one content item of an article is (its kind) and which part of the article it came
// from (its style set).
#include <cstdint>

namespace yx {

enum ItemKind : std::uint8_t {
    ikLeftLines = 1,
    ikCentredLines = 2,
    ikRightLines = 3,
    ikSubLeadTitle = 4, // 子引题
    ikSubSubtitle = 5,  // 子副题
    ikHeading1 = 6,     // 一级子标题
    ikHeading2 = 7,     // 二级子标题
    ikHeading3 = 8,     // 三级子标题
    ikRuledTable = 9,   // 有线表: the table's drawing program as raw bytes
    ikParagraph = 10,   // 段落
    ikUnruledTable = 11, // 无线表
    ikPictureFirst = 12, // 12, 13 and 14 are pictures
    ikPicture = 13,      // the kind a TAB reference to a picture gets
    ikPictureLast = 14,
    ikHiddenLines = 15, // a block of lines that is kept but never drawn
};

inline bool IsLineBlockKind(int kind) { return (kind >= ikLeftLines && kind <= ikHeading3) || kind == ikHiddenLines; }
inline bool IsPictureKind(int kind) { return kind >= ikPictureFirst && kind <= ikPictureLast; }

enum StyleSet : std::uint8_t {
    ssEpilogue = 125,
    ssBody = 126,
    ssPreface = 127,
};

} // namespace yx
