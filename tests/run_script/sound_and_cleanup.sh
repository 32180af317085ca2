#!/usr/bin/env bash
# ./run's headless pieces as a fresh machine meets them: with no sound server
# reachable the sink comes with a server of its own (runtime folder, socket)
# that ends with it; with one running, the sink is a module of it that goes
# again; and a run that fails after starting its display and sink leaves
# neither behind.
set -euo pipefail
run=$(cd "$(dirname "$0")/../.." && pwd)/run
# shellcheck source-path=SCRIPTDIR source=../../run
source "$(dirname "$0")/../../run"
work=$PWD/sound_and_cleanup
rm -rf "$work" && mkdir -p "$work"
fail() { echo "sound_and_cleanup: $*" >&2; exit 1; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# No server reachable: a private one, found by PULSE_SERVER, with the sink.
(
  trap stop_sink EXIT
  export PULSE_SERVER=unix:$work/nothing-here/native
  start_sink "run_private_$$"
  [ -n "$sound_pid" ] || fail "no private server was started"
  [[ $PULSE_SERVER == unix:$sound_dir/runtime/native ]] || fail "PULSE_SERVER is $PULSE_SERVER"
  pactl list short sinks | grep -q "run_private_$$" || fail "the private server lacks the sink"
  pid=$sound_pid dir=$sound_dir
  stop_sink
  gone "$pid" || fail "the private server is still running"
  [ ! -e "$dir" ] || fail "the private server's folder is left"
)

# A server running: the sink is its module, unloaded again.
if pactl info >/dev/null 2>&1; then
  (
    trap stop_sink EXIT
    start_sink "run_shared_$$"
    if [ -z "${sink_module:-}" ] || [ -n "${sound_pid:-}" ]; then fail "the running server was not used"; fi
    stop_sink
    ! pactl list short modules | grep -q "run_shared_$$" || fail "the sink's module is left"
  )
fi

# A run that fails once its display and sink are up ends both.
PULSE_SERVER=unix:$work/nothing-here/native bash -c '
  source "$1"
  stop_on_exit
  start_display
  start_sink run_failing_$$
  echo "$display_pid $sound_pid" >"$2"
  false' _ "$run" "$work/pids" && fail "the failing run succeeded"
read -r display sound <"$work/pids"
sleep 0.2
gone "$display" || fail "the failed run left its display"
gone "$sound" || fail "the failed run left its sound server"
echo "sound_and_cleanup: private and shared sinks, and the failed run's clean-up, as expected"
