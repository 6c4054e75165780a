#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Idempotent: when all
# of them are present it does nothing (and needs no network).
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # Qt 6: Widgets/Gui/Core/PrintSupport/Test come with qt6-base-dev
  qt6-base-dev qt6-pdf-dev qt6-multimedia-dev
  # without these QMediaPlayer crashes on construction
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # fonts the shipped font configuration maps 宋体/黑体/Times New Roman to
  fonts-noto-cjk fonts-wqy-zenhei fonts-liberation2 fontconfig
  # compression, JPEG pictures, JSON output of the command-line tool
  zlib1g-dev libjpeg-dev nlohmann-json3-dev
  # tests: GoogleTest, an X server and window tools for the GUI checks
  libgtest-dev libgmock-dev xvfb xauth xdotool
  # classical poems the sample disc is built from
  fortunes-zh
)
# Opt-in: clang (libFuzzer and the sanitizers) for scripts/fuzz.sh; CI does not need it.
if [ "${INSTALL_FUZZ_TOOLS:-0}" = 1 ]; then PACKAGES+=(clang); fi
# Opt-in: SQLite (the FTS5 baseline of bench_search) and npm (the chinese-poetry package the large
# benchmark disc is imported from). A Node.js installed from elsewhere brings its own npm, and
# Debian's npm package would conflict with it.
if [ "${INSTALL_BENCH_TOOLS:-0}" = 1 ]; then
  PACKAGES+=(libsqlite3-dev)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
