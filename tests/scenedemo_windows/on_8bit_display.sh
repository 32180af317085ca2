#!/usr/bin/env bash
# Runs a Win32 test binary in a Wine prefix of its own on a private X
# display of depth 8, the only depth at which Wine reports 8 bits per pixel.
# Usage: on_8bit_display.sh TEST.EXE [ARGUMENTS...] (in the test's folder)
set -euo pipefail
# shellcheck source=../support/scenario.sh
source "$(dirname "$0")/../support/scenario.sh"
start_scenario on_8bit_display "" 8
wine "$@"
