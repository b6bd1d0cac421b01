#!/usr/bin/env bash
# Builds the core's tests and the solver tool with ThreadSanitizer (no Qt widgets: Qt's own
# libraries are not built for it) and runs the searches that use threads. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build-tsan}
jobs=$(nproc)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DBRICKTOWERS_TSAN=ON -DBRICKTOWERS_GUI=OFF -DBRICKTOWERS_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$jobs" --target core_tests bricktowers-solve

export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
# The sanitizer's fixed memory layout needs the address randomisation off on recent kernels.
run() { setarch "$(uname -m)" -R "$@"; }

# Helper threads on small levels from many positions, and a verdict cancelled from outside.
run "$build_dir/bin/core_tests" --gtest_brief=1 \
    --gtest_filter='ShortestSearch.HelperThreadsKeepTheAnswer:PositionVerdict.StopsWhen*'

# The tool's search on two threads: proofs that end (levels 4 to 6, the larger ones from a
# position part-way along their shortest line in docs/shortest-lines.md) and a search stopped
# by its clock while the helper threads are in a pass.
line_of() { grep "^| $1 " docs/shortest-lines.md | cut -d'|' -f4 | cut -d' ' -f"2-$(($2 + 1))"; }
solve() {
    echo "bricktowers-solve $*"
    run "$build_dir/bin/bricktowers-solve" --shortest --threads 2 --memory 256 "$@" |
        grep -E '^(result|moves|lower bound):' | paste -sd' '
}
solve --level 4
solve --level 5 --moves "$(line_of 5 12)"
solve --level 6 --moves "$(line_of 6 20)"
solve --level 6 --max-seconds 10
# Checkpoints written between slices while the helper threads are parked, and a search resumed
# from one.
checkpoint=$(mktemp -u /tmp/bricktowers-tsan-XXXXXX.ckpt)
trap 'rm -f "$checkpoint"' EXIT
solve --level 5 --max-seconds 2 --checkpoint "$checkpoint" --checkpoint-every 0.5
solve --level 5 --max-seconds 3 --checkpoint "$checkpoint" --checkpoint-every 0.5
echo "ThreadSanitizer: no reports"
