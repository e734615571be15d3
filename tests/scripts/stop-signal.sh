#!/usr/bin/env bash
# A headless run stops cleanly on SIGNAL whatever it is doing: exit status 128 + its number, one
# line saying so, and no save left half-written.
#   stop-signal.sh APP DATA_DIR SIGNAL WHEN
# WHEN is where the run is when the signal comes:
#   playing   a run with no end of its own, a second in;
#   fifo      opening a --script that is a FIFO no one ever writes to (the open never returns);
#   startup   the moment the handler is in place, while the program is still starting.
# A run that ignores the signal is killed ten seconds later (status 137).
set -uo pipefail
app=$1
data=$2
sig=$3
when=$4
want=$((128 + $(kill -l "$sig")))
rm -rf "$data" "$data.fifo"
mkdir -p "$(dirname "$data")"
args=(--headless --data-dir "$data")
if [ "$when" = fifo ]; then
  mkfifo "$data.fifo"
  args+=(--script "$data.fifo")
fi
"$app" "${args[@]}" >"$data.log" 2>&1 &
pid=$!
case $when in
  playing | fifo) sleep 1 ;;
  startup)
    # SigCgt is the mask of caught signals; bit N-1 is signal N.
    bit=$(($(kill -l "$sig") - 1))
    for _ in $(seq 10000); do
      mask=$(awk '/^SigCgt/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
      [ -n "$mask" ] && (((0x$mask >> bit) & 1)) && break
    done
    ;;
esac
kill -s "$sig" "$pid"
# Still our unreaped child until the wait below, so its number cannot have been reused.
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && kill -s KILL "$pid"
wait "$pid"
status=$?
cat "$data.log"
rm -f "$data.fifo"
if [ "$status" -ne "$want" ]; then
  echo "stop-signal: exit status $status after SIG$sig ($when), expected $want"
  exit 1
fi
if ! grep -q "stopped by signal $((want - 128))" "$data.log"; then
  echo "stop-signal: no line saying the run was stopped"
  exit 1
fi
if [ -n "$(find "$data" -name '*.tmp-??????' 2>/dev/null)" ]; then
  echo "stop-signal: a save was left half-written:"
  find "$data" -name '*.tmp-??????'
  exit 1
fi
