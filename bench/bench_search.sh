#!/bin/sh
# Search benchmark on the large disc (all Tang and Song shi and the Song ci of the npm package
# chinese-poetry): the search engine against grep -c -F and SQLite FTS5 (trigram), side by side.
#   bench/bench_search.sh [BUILD_DIR] [WORK_DIR]
# WORK_DIR (default BUILD_DIR/bench-search) keeps the package, the disc, the exported text and the
# FTS5 database, so a second run only measures.
set -eu
BUILD=${1:-build}
WORK=${2:-$BUILD/bench-search}
mkdir -p "$WORK"
# The package as the disc-building benchmark keeps it, when that has run; otherwise our own copy.
PKG="$BUILD/bench-mkdisc/poetry/node_modules/chinese-poetry"
if [ ! -d "$PKG/dist" ]; then
    PKG="$WORK/poetry/node_modules/chinese-poetry"
fi
if [ ! -d "$PKG/dist" ]; then
    npm install --no-audit --no-fund --prefix "$WORK/poetry" chinese-poetry@2.0.1
fi
cmake --build "$BUILD" --target yunxiu-mkdisc bench_search
if [ ! -f "$WORK/disc/MAIN.DIC" ]; then
    "$BUILD/tools/mkdisc/yunxiu-mkdisc" --import-chinese-poetry "$PKG" "$WORK/disc"
fi
"$BUILD/bench/bench_search" "$WORK/disc" "$WORK" --repeat 21
