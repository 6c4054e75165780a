#!/bin/sh
# Disc-building benchmark: yunxiu-mkdisc builds the large disc (all Tang and Song shi and the Song
# ci of the npm package chinese-poetry, about 333,000 articles) while gzip -9 compresses the same
# GBK text, side by side on the same machine.
#   bench/mkdisc_bench.sh [BUILD_DIR] [WORK_DIR]
# WORK_DIR (default BUILD_DIR/bench-mkdisc) keeps the package between runs.
set -eu
BUILD=${1:-build}
WORK=${2:-$BUILD/bench-mkdisc}
mkdir -p "$WORK"
PKG="$WORK/poetry/node_modules/chinese-poetry"
if [ ! -d "$PKG/dist" ]; then
    npm install --no-audit --no-fund --prefix "$WORK/poetry" chinese-poetry@2.0.1
fi
cmake --build "$BUILD" --target bench_mkdisc
"$BUILD/bench/bench_mkdisc" "$PKG" "$WORK" --rounds 3
