#!/usr/bin/env bash
# A user starts the show where Wine has no sound driver: the show says that
# it cannot start in its error box, the user clicks OK with the real pointer,
# and the program ends with a nonzero exit code.
# Usage: no_sound_scenario.sh KV95SHOW.EXE LOCATE_BUTTON.EXE (in the test's folder)
set -euo pipefail
show=$1 locate=$2
# shellcheck source=../support/scenario.sh
source "$(dirname "$0")/../support/scenario.sh"
start_scenario no_sound_scenario ""
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1

wine "$show" &
show_pid=$!
button=
for _ in $(seq 100); do
  button=$(wine "$locate" "Kavrel95 Error" 2>/dev/null) && break
  sleep 0.2
done
failed=0
if [ -n "$button" ]; then
  echo "ok: the error box is shown"
  # shellcheck disable=SC2086 # two words, x and y
  xdotool mousemove $button click 1
else
  echo "FAILED: no error box"
  failed=1
fi
code=0
wait "$show_pid" || code=$?
echo "the show ended with exit code $code"
if [ "$code" -ne 0 ]; then echo "ok: a nonzero exit code"; else echo "FAILED: exit code 0"; failed=1; fi
exit $failed
