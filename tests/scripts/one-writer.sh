#!/usr/bin/env bash
# Two copies of the game on one data folder: the second must not start while the first runs,
# since it would load the saves and later write its stale progress back over the first copy's.
#   one-writer.sh APP DATA_DIR WALKTHROUGH
# Copy A runs headless with no end; once its saves exist, copy B plays WALKTHROUGH on the same
# folder and must be refused (exit status 2, one line saying why) with the saves untouched. After
# A is stopped, B plays on the folder normally.
set -uo pipefail
app=$1
data=$2
walk=$3
rm -rf "$data" "$data.a.log" "$data.b.log"
mkdir -p "$(dirname "$data")"
"$app" --headless --data-dir "$data" >"$data.a.log" 2>&1 &
a=$!
stopA() { kill -TERM "$a" 2>/dev/null; wait "$a" 2>/dev/null; }
trap stopA EXIT
for _ in $(seq 100); do
  [ -f "$data/config/Level.json" ] && [ -f "$data/config/Set.json" ] && break
  sleep 0.1
done
if [ ! -f "$data/config/Level.json" ]; then
  echo "one-writer: copy A wrote no saves"; cat "$data.a.log"; exit 1
fi
before=$(cat "$data/config/Level.json" "$data/config/Set.json")
"$app" --headless --data-dir "$data" --script "$walk" >"$data.b.log" 2>&1
status=$?
cat "$data.b.log"
if [ "$status" -ne 2 ]; then
  echo "one-writer: the second copy exited with $status while the first ran, expected 2"; exit 1
fi
if ! grep -q "is in use by another copy of the game" "$data.b.log"; then
  echo "one-writer: the second copy did not say why it stopped"; exit 1
fi
if [ "$(cat "$data/config/Level.json" "$data/config/Set.json")" != "$before" ]; then
  echo "one-writer: the second copy changed the first one's saves"; exit 1
fi
stopA
trap - EXIT
"$app" --headless --data-dir "$data" --script "$walk" >"$data.b.log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$data.b.log"; echo "one-writer: once the first copy ended the second exited with $status"; exit 1
fi
