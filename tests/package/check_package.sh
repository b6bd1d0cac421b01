#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and has lintian check it: any error or
# warning fails; info tags are printed.
set -euo pipefail
build_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/bricktowers_*.deb)
contents=$(dpkg-deb --contents "$deb")
grep -q ' ./usr/games/bricktowers$' <<<"$contents" || {
    echo "the package holds no /usr/games/bricktowers" >&2
    exit 1
}
report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v 'running with root privileges' || true
if [ "${status:-0}" -ne 0 ] || printf '%s\n' "$report" | grep -qE '^[EW]: '; then
    echo "lintian reports errors or warnings on $(basename "$deb")" >&2
    exit 1
fi
echo "$(basename "$deb"): lintian reports no errors and no warnings"
