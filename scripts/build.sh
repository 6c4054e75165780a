#!/usr/bin/env bash
# Configures and builds everything into build/ (or $YUNXIU_BUILD_DIR).
# YUNXIU_SANITIZE=1 builds with AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${YUNXIU_BUILD_DIR:-build}"
SANITIZE=OFF
if [ "${YUNXIU_SANITIZE:-0}" = 1 ]; then SANITIZE=ON; fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUNXIU_SANITIZE=$SANITIZE >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
