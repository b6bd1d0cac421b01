#!/usr/bin/env bash
# Builds Bricktowers in Release and starts it; installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel

if [ -x build/bin/bricktowers ]; then
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty)."
        echo "Run ./run.sh from a desktop session, or start it on a virtual display:"
        echo "  xvfb-run -s '-screen 0 1280x800x24' ./run.sh"
        exit 1
    fi
    exec build/bin/bricktowers "$@"
fi
echo "The game window is not built yet; solving level 1 with the headless solver instead:"
exec build/bin/bricktowers-solve --level 1
