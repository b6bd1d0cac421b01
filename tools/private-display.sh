# shellcheck shell=bash
# A private virtual X display for the scripts that drive the real program, sourced by them
# (tools/screenshot.sh and the end-to-end tests). It makes the folder $work and removes it at
# exit, together with the X server and the program, whose process id the script puts in
# app_pid. start_display WIDTH HEIGHT LIFETIME starts the server and exports DISPLAY.
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    local pid
    for pid in "$app_pid" "$xvfb_pid"; do
        if [[ -n $pid ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display and report it: no race with other servers. The
# server runs under `timeout` for at most LIFETIME seconds, so that it ends even if the script is
# killed outright. Returns 1, with the server's own words on stderr, when it has not started
# within 20 s.
start_display() {
    timeout "$3" Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local tries=1000
    until [[ -f $work/display && $(wc -l <"$work/display") -ge 1 ]]; do
        if ((--tries == 0)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            cat "$work/xvfb.log" >&2
            return 1
        fi
        sleep 0.02
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}
