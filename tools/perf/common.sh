# Shared by the perf scripts; sourced, with the script's arguments.
#   perf_args DEFAULT... -- "$@"   sets $game (the first argument's build folder, default
#                                  build/release) and the array $items (the other arguments, or
#                                  the defaults)
#   perf_data_dir UNLOCKED         prints a new data folder whose save opens tiles 1..UNLOCKED
perf_args() {
  local defaults=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do defaults+=("$1"); shift; done
  shift || true
  local build=${1:-build/release}
  shift || true
  items=("$@")
  [ ${#items[@]} -gt 0 ] || items=("${defaults[@]}")
  game="$build/remote-riddles"
  [ -x "$game" ] || { echo "no game at $game (build the release preset first)" >&2; exit 2; }
}

perf_data_dir() {
  local dir
  dir=$(mktemp -d)
  mkdir -p "$dir/config"
  echo "{\"maxLevel\":29,\"unlockLevel\":$1,\"unlock1\":true,\"unlock2\":true}" > "$dir/config/Set.json"
  echo "$dir"
}
