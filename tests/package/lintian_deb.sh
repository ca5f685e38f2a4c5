#!/usr/bin/env bash
# Builds the Debian package from a finished build into a fresh folder and lets lintian
# judge it: any error fails, warnings are shown for the reader.
# Usage: lintian_deb.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" ||
  { cat "$out/cpack.log"; exit 1; }
package=$(find "$out" -maxdepth 1 -name '*.deb' -print -quit)
test -n "$package" || { echo "cpack made no .deb"; cat "$out/cpack.log"; exit 1; }
dpkg-deb --info "$package"
lintian --fail-on error --display-info "$package"
echo "lintian found no error in $(basename "$package")"
