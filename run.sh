#!/usr/bin/env bash
# Builds Bricktowers in Release and starts it; installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRICKTOWERS_TESTS=OFF -DBRICKTOWERS_BENCH=OFF >/dev/null
cmake --build build --parallel --target bricktowers bricktowers-solve

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Bricktowers is built (build/bin/bricktowers), but no display was found:"
    echo "DISPLAY and WAYLAND_DISPLAY are both empty. Run ./run.sh from a desktop session,"
    echo "or start the game on a virtual display:"
    echo "  xvfb-run -s '-screen 0 1280x800x24' ./run.sh"
    echo "The headless solver works anywhere: build/bin/bricktowers-solve --level 1"
    exit 1
fi
exec build/bin/bricktowers "$@"
