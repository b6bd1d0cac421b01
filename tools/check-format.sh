#!/usr/bin/env bash
# Fails when a C++ source file differs from the house format (.clang-format at the top).
# Fix with: tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
else
    mapfile -d '' files < <(find core ui io tools tests bench resources \
        \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "Some files are not in the house format; run tools/check-format.sh --fix" >&2
    exit 1
fi
echo "${#files[@]} files in the house format"
