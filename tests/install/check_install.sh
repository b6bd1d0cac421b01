#!/usr/bin/env bash
# Installs the build into a scratch prefix and validates the desktop entry and AppStream data.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
id=org.example.bricktowers.Bricktowers
for f in bin/bricktowers bin/bricktowers-solve share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
"$prefix/bin/bricktowers-solve" --level 1 | head -n 1 | grep -qx 'result: solved'
echo "installed and validated"
