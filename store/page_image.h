#pragma once
// Printed-page images (BANTU.IDX and the content files BANTUnn.CNT), numbered from 0.
#include "store/bitmap.h"
#include "store/byte_array.h"
#include "store/index_records.h"
#include "store/messages.h"
#include "store/shared_bitmap.h"

#include <cstdint>

namespace yx {

struct TDataSet;

enum PageImageType : std::uint8_t { ptBmp = 3, ptJpeg = 4, ptPdf = 5 };

// Reads record pageNo into record (false when the page-image index is not open or pageNo is
// outside 0..count-1). With load set it also decodes the page's block: a BMP or JPEG picture
// into image (left unchanged on failure), a PDF document written unchanged to the set's
// temporary folder as "MLTEMP.PDF"; articles receives the article numbers stored after it.
// The content file stays open for the next read from the same file.
bool ReadPageImage(TDataSet &set, std::int32_t pageNo, TPageImageRecord &record, IntegerArray &articles, bool load,
                   Messages &messages, TBitmap16 &image = SharedBitmap());

} // namespace yx
