#!/usr/bin/env bash
# Writes the README's screenshots (docs/screenshots/*.png) from the real program under
# Xvfb, in English and, named *-de.png, in German. Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out=${2:-docs/screenshots}
unset QT_QPA_PLATFORM
for language in "" de; do
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/take_screenshots" "$out" $language
  suffix=${language:+-$language}
  for shot in page1 page2 page3 preview searching sorting; do ls "$out/$shot$suffix.png"; done
done
