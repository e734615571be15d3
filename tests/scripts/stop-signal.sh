#!/usr/bin/env bash
# A headless run that would go on for ever stops cleanly on SIGNAL: exit status 128 + its number,
# one line saying so, and no save left half-written.
#   stop-signal.sh APP DATA_DIR SIGNAL EXPECTED_STATUS
# The signal comes after a second, at whatever point the run has reached; a run that ignores it
# is killed ten seconds later (status 137).
set -uo pipefail
app=$1
data=$2
sig=$3
want=$4
rm -rf "$data"
timeout --preserve-status -k 10 -s "$sig" 1 "$app" --headless --data-dir "$data" >"$data.log" 2>&1
status=$?
cat "$data.log"
if [ "$status" -ne "$want" ]; then
  echo "stop-signal: exit status $status after SIG$sig, expected $want"
  exit 1
fi
if ! grep -q "stopped by signal" "$data.log"; then
  echo "stop-signal: no line saying the run was stopped"
  exit 1
fi
if [ -n "$(find "$data" -name '*.tmp-??????' 2>/dev/null)" ]; then
  echo "stop-signal: a save was left half-written:"
  find "$data" -name '*.tmp-??????'
  exit 1
fi
