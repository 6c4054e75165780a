#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the reader on the sample disc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR="${YUNXIU_BUILD_DIR:-build}"
DISC="$BUILD_DIR/sample-disc"
# The build wrote the sample disc (target sample_disc runs `yunxiu-mkdisc --sample`).
exec "$BUILD_DIR/app/yunxiu" "$DISC" "$@"
