#!/usr/bin/env bash
# Fails when a .ts file lacks a translation of a text the code shows: lupdate brings a
# copy of it up to date with the sources (a new or changed text arrives unfinished),
# then no message may be unfinished or empty.
# Usage: ts_complete.sh LUPDATE TS_FILE LUPDATE_INPUT...
set -euo pipefail
lupdate=$1
ts=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/$(basename "$ts")
cp "$ts" "$copy"
"$lupdate" -silent -locations none -no-obsolete "$@" -ts "$copy"
echo "$(basename "$ts"): $(grep -c '<message' "$copy") messages"
if grep -n -B3 -E '<translation type="unfinished"|<translation>\s*</translation>|<translation/>' "$copy"; then
  echo "$(basename "$ts"): the messages above have no translation"
  exit 1
fi
