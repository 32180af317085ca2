#!/usr/bin/env bash
# A user starts hxdemo, waits, presses Space (all sounds on), then 5 to 8
# (the fliers off) and 1 to 4 (the cubes off) on the X display, while the
# program plays into a sink that hears nothing else. Before Space the sink
# is silent; after it, it carries sound; with the fliers off the cubes still
# sound, and with the cubes off too it is silent again. The fliers' share
# changes as they cross, so the cubes' share is heard alone. A screenshot of
# the window shows the scene and a light status bar (kept as
# space_scenario/hxdemo.png).
# Usage: space_scenario.sh HXDEMO.EXE SCENE_ASSETS (in the test's folder)
set -euo pipefail
demo=$1 assets=$2
# shellcheck source=../support/scenario.sh
source "$(dirname "$0")/../support/scenario.sh"
start_scenario space_scenario "hxdemo_space_$$" 8
start_recording

(cd "$assets" && exec wine "$demo") &
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Halvix: DirectSound Demo$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "space_scenario: the window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 3
quiet_end=$(since)
xdotool key space
sleep 4
all_end=$(since)
xdotool key 5 6 7 8
sleep 4
cubes_end=$(since)
xdotool key 1 2 3 4
sleep 3
none_end=$(since)
import -window "$window" "$work/hxdemo.png"
xdotool key Escape
for _ in $(seq 50); do
  pgrep -f 'hxdemo[.]exe' >/dev/null || break
  sleep 0.2
done

# RMS of both channels between two moments, in dBFS (-inf as -200).
level() {
  sox "$recording" -n trim "$1" "=$2" stats 2>&1 | awk '/^RMS lev dB/ { l = ($5 == "-inf") ? -200 : $5;
    r = ($6 == "-inf") ? -200 : $6; print ((l > r) ? l : r) }'
}
quiet=$(level 0.3 "$(calc "$quiet_end - 0.3")")
all=$(level "$(calc "$quiet_end + 1")" "$all_end")
cubes=$(level "$(calc "$all_end + 1")" "$cubes_end")
none=$(level "$(calc "$cubes_end + 1")" "$none_end")
lit=$(convert "$work/hxdemo.png" -colorspace gray -threshold 2% -format '%[fx:mean]' info:)
# The status bar's first part, above the window's lower frame: light, as
# the display shows it.
bar=$(convert "$work/hxdemo.png" -crop 220x12+10+342 -colorspace gray -format '%[fx:mean]' info:)
echo "space_scenario: before Space $quiet dB, all sounds $all dB, the cubes alone $cubes dB, nothing on $none dB;" \
  "$lit of the window lit, the status bar $bar light"
ok=1
[ "$(calc "$quiet < -80")" = 1 ] || { echo "space_scenario: sound before Space" >&2; ok=0; }
[ "$(calc "$all > -50")" = 1 ] || { echo "space_scenario: no sound after Space" >&2; ok=0; }
[ "$(calc "$cubes > -60")" = 1 ] || { echo "space_scenario: the cubes do not sound" >&2; ok=0; }
[ "$(calc "$none < -80")" = 1 ] || { echo "space_scenario: sound with every object off" >&2; ok=0; }
[ "$(calc "$lit > 0.2")" = 1 ] || { echo "space_scenario: the window shows no scene" >&2; ok=0; }
[ "$(calc "$bar > 0.6")" = 1 ] || { echo "space_scenario: the status bar is dark" >&2; ok=0; }
[ "$ok" = 1 ]
