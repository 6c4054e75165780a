#pragma once
// The picture behind the condition rows of the search form: an open book under a magnifying
// glass, in soft tones so the boxes in front of it stay readable.
#include <QPixmap>

namespace yx {

QPixmap SearchFormPicture(const QSize &size);

} // namespace yx
