#pragma once
// Dialogs and workers the window starts but which are not part of the program yet: the display
// settings dialogs, the print dialog and preview, the batch workers, the About box. Until each
// arrives it answers as a cancelled dialog would, so the window's own steps around it stay as
// they will be.
#include "app/dialogs/message_form.h"

class QWidget;

namespace yx {

inline int RunBodyTextDialog(QWidget *) { return mrCancel; }
inline int RunPictureTableDialog(QWidget *) { return mrCancel; }
inline int RunBackgroundDialog(QWidget *) { return mrCancel; }
inline int RunPrintDialog(QWidget *) { return mrCancel; }
inline int RunPrintPreview(QWidget *) { return mrCancel; }
// The choice of header items for batch output; an empty choice starts nothing.
inline int SelectOutputItems(QWidget *) { return mrCancel; }
inline void RunAboutBox(QWidget *) {}

} // namespace yx
