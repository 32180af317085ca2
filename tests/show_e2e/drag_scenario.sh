#!/usr/bin/env bash
# A user drags source 1 from its start into the Top view's room and then to
# the right, with the real pointer, while the show plays into a sink that
# hears nothing else. Before the drag the sink is silent; with the source in
# the room it carries sound; with the source on the right the right channel
# carries more of it than the left. The disc shows without a square around it.
# Usage: drag_scenario.sh KV95SHOW.EXE LOCATE_VIEW.EXE (in the test's folder)
set -euo pipefail
show=$1 locate=$2
# shellcheck source=../support/scenario.sh
source "$(dirname "$0")/../support/scenario.sh"
start_scenario drag_scenario "kv95show_drag_$$"
make_source_waves "$work/waves"
name_source_waves "$work/waves"
start_recording

wine "$show" &
for _ in $(seq 100); do
  geometry=$(wine "$locate" 2>/dev/null) && break
  sleep 0.2
done
read -r cx cy r <<<"$geometry"
# Pixels of a listener-frame point (metres) in the Top view, on the screen.
pixel() { calc "int($cx + $r * $1 / 5 + 0.5), int($cy - $r * $2 / 5 + 0.5)"; }
sleep 3
quiet_end=$(since)

# Source 1 starts at (-5, 5.1): grab it and bring it in front of the
# listener, 2 m ahead, then 3 m to the right.
# shellcheck disable=SC2046 # two words, x and y
xdotool mousemove $(pixel -5 5.1)
xdotool mousedown 1
for x in -4 -3 -2 -1 0; do
  # shellcheck disable=SC2046
  xdotool mousemove $(pixel "$x" 2)
  sleep 0.05
done
inside=$(since)
sleep 3
for x in 1 2 3; do
  # shellcheck disable=SC2046
  xdotool mousemove $(pixel "$x" 2)
  sleep 0.05
done
right=$(since)
sleep 3
xdotool mouseup 1
import -window root "$work/screenshot.png"
stop_recording

# RMS of one channel of the recording from $2 s on for $3 s.
rms() { sox "$work/recording.wav" -n trim "$2" "$3" remix "$1" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
silent_left=$(rms 1 0.5 "$(calc "$quiet_end - 1")")
silent_right=$(rms 2 0.5 "$(calc "$quiet_end - 1")")
centre_left=$(rms 1 "$(calc "$inside + 1")" 1.5)
centre_right=$(rms 2 "$(calc "$inside + 1")" 1.5)
right_left=$(rms 1 "$(calc "$right + 1")" 1.5)
right_right=$(rms 2 "$(calc "$right + 1")" 1.5)
echo "recorded: the drag began at $quiet_end s, the source came in at $inside s and went right at $right s"
echo "RMS left/right: before the drag $silent_left/$silent_right," \
  "2 m ahead $centre_left/$centre_right, 3 m right $right_left/$right_right"

# The screenshot shows the views: much of it has their grey.
grey=$(convert "$work/screenshot.png" -fill black +opaque 'rgb(210,210,210)' -fill white -opaque 'rgb(210,210,210)' \
  -format '%[fx:mean]' info:)
echo "view grey covers $grey of the screen"
# The disc of source 1 where the drag left it: its corners have the view's
# grey, so no square shows around it.
read -r disc_x disc_y <<<"$(pixel 3 2)"
disc=$(convert "$work/screenshot.png" -format "%[pixel:p{$((disc_x - 5)),$disc_y}]" info:)
odd_corners=0
for corner in "-10 -10" "9 -10" "-10 9" "9 9"; do
  read -r dx dy <<<"$corner"
  colour=$(convert "$work/screenshot.png" -format "%[pixel:p{$((disc_x + dx)),$((disc_y + dy))}]" info:)
  [ "$colour" = "srgb(210,210,210)" ] || { echo "disc corner at $dx,$dy: $colour"; odd_corners=$((odd_corners + 1)); }
done

failed=0
check() {
  if [ "$(calc "($2) ? 1 : 0")" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1 ($2)"; failed=1; fi
}
check "a second recorded before the drag" "$quiet_end > 1.5"
check "silent before the drag" "$silent_left < 0.001 && $silent_right < 0.001"
check "sound with the source in the room" "$centre_left > 0.01 && $centre_right > 0.01"
check "right louder than left with the source on the right" "$right_right > 1.5 * $right_left"
check "the window shows the views" "$grey > 0.2"
check "source 1's red disc where the drag ended" "$([ "$disc" = "srgb(255,0,0)" ] && echo 1 || echo 0)"
check "the disc's corners have the view's grey" "$odd_corners == 0"
exit $failed
