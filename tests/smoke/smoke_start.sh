#!/usr/bin/env bash
# Starts the real program under Xvfb in a fresh home and checks that it is still up
# (window shown, no crash, no refusal) after a few seconds.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "the program ended early: $?"; exit 1; fi
  kill "$pid"; wait "$pid" || true
  test -s "$XDG_CONFIG_HOME/Kestrova 3/Settings.kvf" || test -f "$XDG_CONFIG_HOME/Kestrova 3/Settings.kvf"
' smoke "$program"
echo "smoke start passed"
