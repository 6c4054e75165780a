#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR="${YUNXIU_BUILD_DIR:-build}"
ROOT="$(pwd)"
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
# Sanitizer builds: Qt keeps a few one-time allocations to the end; those are suppressed by name.
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
