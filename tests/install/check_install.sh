#!/usr/bin/env bash
# Installs the build into a scratch prefix and validates the desktop entry and AppStream data.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
id=org.example.bricktowers
for f in bin/bricktowers bin/bricktowers-solve share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml \
         share/man/man6/bricktowers.6.gz share/man/man6/bricktowers-solve.6.gz \
         share/doc/bricktowers/copyright; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
for page in bricktowers bricktowers-solve; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$prefix/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page.6: $warnings" >&2; exit 1; }
done
"$prefix/bin/bricktowers-solve" --level 1 | head -n 1 | grep -qx 'result: solved'
echo "installed and validated"
