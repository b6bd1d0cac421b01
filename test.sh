#!/usr/bin/env bash
# Builds Bricktowers and runs every test: once under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded searches under ThreadSanitizer, then in the Release
# build, ending with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Source format (.clang-format)"
tools/check-format.sh

echo "== Sanitizer build (build-asan)"
# Line tables are all a sanitizer's report needs, and they build much faster than full
# debugging information; -O1 builds a quarter faster than -O2 and still runs the tests briskly.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DBRICKTOWERS_SANITIZE=ON -DBRICKTOWERS_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$jobs"

echo "== Puzzle-file fuzzer (build-fuzz)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKTOWERS_FUZZ=ON -DBRICKTOWERS_SANITIZE=ON -DBRICKTOWERS_GUI=OFF \
    -DBRICKTOWERS_TESTS=OFF -DBRICKTOWERS_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target puzzle_file_fuzz
fuzz_dir=$(mktemp -d)
trap 'rm -rf "$fuzz_dir"' EXIT
cp tests/fuzz/corpus/* tests/data/*.brtw "$fuzz_dir"

echo "== Sanitizer tests, with the fuzzer's minute beside them"
# The fuzzer keeps one core busy for a minute; the tests' long tail leaves one core free for it.
build-fuzz/bin/puzzle_file_fuzz -max_total_time=60 -max_len=700 \
    -artifact_prefix="$fuzz_dir/" "$fuzz_dir" >"$fuzz_dir/log" 2>&1 &
fuzz_pid=$!
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900 || {
    wait "$fuzz_pid" || true
    exit 1
}
if ! wait "$fuzz_pid"; then
    tail -n 40 "$fuzz_dir/log"
    echo "The fuzzer found an input the puzzle-file reader mishandles (see above)." >&2
    exit 1
fi
grep -E '^Done [0-9]+ runs' "$fuzz_dir/log" || tail -n 1 "$fuzz_dir/log"

echo "== ThreadSanitizer: the threaded searches (build-tsan)"
tests/tsan/run_tsan.sh build-tsan

echo "== Release build (build)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRICKTOWERS_TESTS=ON -DBRICKTOWERS_BENCH=ON >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900
