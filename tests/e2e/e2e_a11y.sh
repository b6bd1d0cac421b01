#!/usr/bin/env bash
# The real program read and played through AT-SPI, as a screen reader does: a private D-Bus
# session with its own accessibility bus, a virtual X display, and the client a11y_client.py.
# Usage: e2e_a11y.sh path/to/bricktowers
set -euo pipefail
# Everything runs inside a session bus of its own, never the user's.
if [[ -z ${BRICKTOWERS_PRIVATE_BUS:-} ]]; then
    exec env BRICKTOWERS_PRIVATE_BUS=1 timeout 120 dbus-run-session -- bash "$0" "$@"
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=SCRIPTDIR/../../tools/private-display.sh
source "$here/../../tools/private-display.sh"
trap 'exit 1' INT TERM HUP
bus_pid=""
stop_bus() {
    if [[ -n $bus_pid ]]; then kill "$bus_pid" 2>/dev/null || true; fi
    cleanup
}
trap stop_bus EXIT

# The accessibility bus puts its socket under the runtime folder: a private one.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!

start_display 1280 800 120 || { echo "FAIL: the X server did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset QT_SCALE_FACTOR
BRICKTOWERS_STATE_FILE=$work/state timeout 120 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bricktowers-Puzzle$' | head -n 1) || {
    echo "FAIL: the window did not appear" >&2
    cat "$work/app.log" >&2
    exit 1
}
if ! timeout 90 /usr/bin/python3 "$here/a11y_client.py" "$work/state" "$win"; then
    echo "--- program output (last lines)" >&2
    tail -n 30 "$work/app.log" >&2
    exit 1
fi
echo PASS
