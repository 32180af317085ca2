#!/usr/bin/env bash
# Builds hx_voices (our mixer) and alvoices (OpenAL Soft) and runs the same
# moving-voices workload through both on this machine: CPU time per voice per
# second of audio (median of interleaved runs) and instructions per voice per
# output frame under callgrind, speakers against OpenAL Soft's plain panning
# and headphones against its HRTF.
#
#   tools/openal_compare/compare.sh [--seconds S] [--runs R] [--callgrind-seconds S] [--voices "8 32 ..."]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=20
runs=3
cg_seconds=5
voices="8 32 128 256"
cg_voices="8 32 256"
while [ $# -gt 0 ]; do
  case "$1" in
  --seconds) seconds=$2 ;;
  --runs) runs=$2 ;;
  --callgrind-seconds) cg_seconds=$2 ;;
  --voices) voices=$2 ;;
  *) echo "usage: $0 [--seconds S] [--runs R] [--callgrind-seconds S] [--voices LIST]" >&2; exit 2 ;;
  esac
  shift 2
done

missing=()
for p in libopenal-dev libopenal-data valgrind cmake g++ libbenchmark-dev libgtest-dev libgmock-dev googletest libasound2-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "compare: installing ${missing[*]}" >&2
  apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

cd "$root"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target hx_voices alvoices >/dev/null
out=$root/build/native-release/tools/openal_compare
ours=$out/hx_voices
peer=$out/alvoices
conf=$here/alsoft-bench.conf

# One pump of ours renders four blocks of latency / 4: the update grid is
# 40 ms, so OpenAL Soft gets the same grid, one render call per update.
grid=(--update-ms 40)
peer_args=(--alconf "$conf" --block 1764 "${grid[@]}")
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(( $(nproc) - 1 ))")
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT

field() { sed -n "s/.*[[:space:]]$1=\([^[:space:]]*\).*/\1/p; s/^$1=\([^[:space:]]*\).*/\1/p" | head -n 1; }

# OpenAL Soft keeps what it renders in memory; ours records it to a file on
# the offline back end. Where a memory file system exists the recording goes
# there, so that neither side's figure holds disk writes (on a disk they
# took about a tenth of our CPU time at 8 voices).
ours_env=()
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  ours_env=(env TMPDIR=/dev/shm)
fi
run_ours() { "${ours_env[@]}" "${pin[@]}" "$ours" --voices "$1" --mode "$2" --seconds "$3" "${grid[@]}"; }
run_peer() { "${pin[@]}" "$peer" "${peer_args[@]}" --voices "$1" --hrtf "$2" --seconds "$3" 2>/dev/null; }
hrtf_of() { [ "$1" = speakers ] && echo off || echo on; }

echo "compare: $runs interleaved runs of $seconds s per case" >&2
for r in $(seq "$runs"); do
  for n in $voices; do
    for mode in speakers headphones; do
      cpu=$(run_ours "$n" "$mode" "$seconds" | field cpu_s)
      echo "ours $mode $n $cpu" >>"$results"
      cpu=$(run_peer "$n" "$(hrtf_of "$mode")" "$seconds" | field cpu_s)
      echo "peer $mode $n $cpu" >>"$results"
    done
  done
  echo "compare: run $r of $runs done" >&2
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu_of() { awk -v s="$1" -v m="$2" -v n="$3" '$1 == s && $2 == m && $3 == n { print $4 }' "$results" | median; }

# Instructions of the render loop only (the programs switch instrumentation
# on and off around it).
cg() { valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$cg_file" "$@"; }

echo
echo "CPU per voice per second of audio (µs, median of $runs, $seconds s each; ratio = OpenAL Soft / ours)"
printf '%-11s %7s %12s %12s %7s\n' mode voices ours openal-soft ratio
for mode in speakers headphones; do
  for n in $voices; do
    o=$(cpu_of ours "$mode" "$n")
    p=$(cpu_of peer "$mode" "$n")
    awk -v m="$mode" -v n="$n" -v o="$o" -v p="$p" -v s="$seconds" 'BEGIN {
      uo = o / (n * s) * 1e6; up = p / (n * s) * 1e6
      printf "%-11s %7d %12.1f %12.1f %7.2f\n", m, n, uo, up, up / uo }'
  done
done

echo
echo "Instructions per voice per output frame (callgrind, $cg_seconds s of audio)"
printf '%-11s %7s %12s %12s %12s %7s %7s\n' mode voices ours ours-fixed openal-soft ratio fixed
frames=$(awk -v s="$cg_seconds" 'BEGIN { printf "%d", s * 44100 }')
for mode in speakers headphones; do
  for n in $cg_voices; do
    cg_file=$(mktemp)
    cg "$ours" --voices "$n" --mode "$mode" --seconds "$cg_seconds" "${grid[@]}" >/dev/null 2>&1
    o=$(awk '/^totals:/ { print $2; exit }' "$cg_file")
    cg "$ours" --voices "$n" --mode "$mode" --seconds "$cg_seconds" --math fixed "${grid[@]}" >/dev/null 2>&1
    x=$(awk '/^totals:/ { print $2; exit }' "$cg_file")
    cg "$peer" "${peer_args[@]}" --voices "$n" --hrtf "$(hrtf_of "$mode")" --seconds "$cg_seconds" >/dev/null 2>&1
    p=$(awk '/^totals:/ { print $2; exit }' "$cg_file")
    rm -f "$cg_file"
    awk -v m="$mode" -v n="$n" -v o="$o" -v x="$x" -v p="$p" -v f="$frames" 'BEGIN {
      io = o / (n * f); ix = x / (n * f); ip = p / (n * f)
      printf "%-11s %7d %12.1f %12.1f %12.1f %7.2f %7.2f\n", m, n, io, ix, ip, ip / io, ip / ix }'
  done
done
