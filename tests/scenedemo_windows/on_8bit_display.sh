#!/usr/bin/env bash
# Runs a Win32 test binary in a Wine prefix of its own on a private X
# display of depth 8, the only depth at which Wine reports 8 bits per pixel.
# Usage: on_8bit_display.sh TEST.EXE [ARGUMENTS...] (in the test's folder)
set -euo pipefail
# shellcheck source=../../run
source "$(dirname "$0")/../../run"
work=$PWD/on_8bit_display
rm -rf "$work"
mkdir -p "$work"
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$display_pid" 2>/dev/null || true
  rm -rf "$work/wine"
}
trap cleanup EXIT
start_display 8
prepare_prefix "$work/wine"
set_managed N
wine "$@"
