#!/usr/bin/env bash
# Configures and builds everything into build/ (or $YUNXIU_BUILD_DIR).
# YUNXIU_SANITIZE=1 builds with AddressSanitizer + UndefinedBehaviorSanitizer;
# YUNXIU_SANITIZE=thread builds the core, the tools and their tests with ThreadSanitizer (the
# reader is left out: Qt's own threads are not instrumented and would only give false reports).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${YUNXIU_BUILD_DIR:-build}"
OPTIONS=(-DYUNXIU_SANITIZE=OFF -DYUNXIU_TSAN=OFF -DYUNXIU_BUILD_GUI=ON)
case "${YUNXIU_SANITIZE:-0}" in
  1) OPTIONS=(-DYUNXIU_SANITIZE=ON -DYUNXIU_TSAN=OFF -DYUNXIU_BUILD_GUI=ON) ;;
  thread) OPTIONS=(-DYUNXIU_SANITIZE=OFF -DYUNXIU_TSAN=ON -DYUNXIU_BUILD_GUI=OFF) ;;
esac
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${OPTIONS[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
