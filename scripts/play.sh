#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts the game. Extra arguments go to the
# game (see README.md for its options).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/remote-riddles "$@"
