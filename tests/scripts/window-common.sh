# Shared start of the tests that run the game in a real X window: sourced (without arguments) by
# window-click.sh and window-keys.sh after they set `what`, the name their messages start with.
# Skips with 77 when xvfb-run, xauth or xdotool is missing, runs the calling script again inside
# Xvfb, and gives it fail(), which prints the game's log under the message.
for tool in xvfb-run xauth xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$what skipped: $tool is not installed"
    exit 77
  fi
done

if [ -z "${RR_WINDOW_TEST_IN_XVFB:-}" ]; then
  export RR_WINDOW_TEST_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
fi

fail() {
  echo "$what: $*"
  [ -f "$out/app.log" ] && sed 's/^/  app: /' "$out/app.log"
  exit 1
}
