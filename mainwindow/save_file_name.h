#pragma once
// The file name offered when the open article is saved as text.
#include "store/article_header.h"
#include "store/index_records.h"

#include <QString>

namespace yx {

// Running issue in 4 digits, the first page key in 2 (or "00" without pages), the file number in
// 2, then ".TXT": issue 12, page 5, file 3 gives "00120503.TXT".
QString DefaultSaveFileName(const TArticleRecord &record, const TZhaiYaoContent &content);

} // namespace yx
