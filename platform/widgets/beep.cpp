/*
 * Plays the platform's single default beep; no beep type is chosen.
 */
#include "platform/widgets/beep.h"

#include <QApplication>

namespace yx {

void SystemBeep()
{
    QApplication::beep();
}

} // namespace yx
