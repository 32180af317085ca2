# What the scenario scripts share, on top of ./run's functions: a workspace
# of their own, a display, a sink and a Wine prefix that the script's exit
# takes down, and the recording of the sink with its clock. Sourced.
# shellcheck shell=bash
# shellcheck source=../../run
source "$(dirname "${BASH_SOURCE[0]}")/../../run"

# The workspace $PWD/$1 (emptied; sets work), a private display of depth $3
# (24 unless given), the null sink $2 (none when empty) and a Wine prefix in
# the workspace whose windows Wine frames itself. The exit stops them all
# again.
start_scenario() {
  work=$PWD/$1
  rm -rf "$work"
  mkdir -p "$work"
  trap stop_scenario EXIT
  start_display "${3:-24}"
  [ -z "$2" ] || start_sink "$2"
  prepare_prefix "$work/wine"
  set_managed N
}

stop_scenario() {
  [ -n "${parec_pid:-}" ] && kill -INT "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
  stop_wine
  kill "$display_pid" 2>/dev/null || true
  stop_sink
  rm -rf "$work/wine"
}

# Records the sink into $work/recording.wav (sets recording and parec_pid).
start_recording() {
  recording=$work/recording.wav
  parec -d "$PULSE_SINK.monitor" --latency-msec=20 --file-format=wav --format=s16le --rate=44100 --channels=2 \
    "$recording" &
  parec_pid=$!
}

stop_recording() {
  kill -INT "$parec_pid"
  wait "$parec_pid" || true
  parec_pid=
}

# Arithmetic on decimals; a comparison gives 1 or 0.
calc() { awk "BEGIN { print ($*) }"; }

# Seconds recorded so far. The sink records nothing while it is idle, before
# the program opens it, so only the recording's own length places an event.
since() { calc "($(stat -c %s "$recording" 2>/dev/null || echo 44) - 44) / (44100 * 4)"; }
