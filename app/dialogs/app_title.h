#pragma once
#include <QString>

namespace yx {

// The application title; also the name of the single-instance lock.
inline QString ApplicationTitle() { return QStringLiteral("云岫文库(2003)"); }

} // namespace yx
