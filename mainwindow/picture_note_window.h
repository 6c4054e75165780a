#pragma once
// A plain window that shows one picture of the open article at its own size, with scroll bars
// when it is larger than the screen allows.
#include <QImage>

class QWidget;

namespace yx {

// Opens the window (it frees itself when closed) and returns it.
QWidget *ShowPictureNote(const QImage &picture, QWidget *owner);

} // namespace yx
