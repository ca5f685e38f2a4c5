#!/usr/bin/env bash
# Writes the README's screenshots (docs/screenshots/*.png) from the real program under
# Xvfb. Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out=${2:-docs/screenshots}
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/take_screenshots" "$out"
ls "$out"/page1.png "$out"/page2.png "$out"/page3.png "$out"/searching.png "$out"/sorting.png
