#!/bin/bash
# The full-screen run on a two-screen X display: one window per display
# adapter that Wine reports (at most two), the second right of the first.
. "$(dirname "$0")/lib.sh"

start_two_screen_display() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -screen 1 1024x768x24 +xinerama -nolisten tcp \
    9>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  started_pids="$started_pids $xvfb_pid"
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

case_one_window_per_reported_adapter() {
  start_two_screen_display
  drive reg-clear
  drive reg-set MonitorType 0
  local adapters expected
  adapters=$(drive displays | wc -l)
  expected=$(( adapters > 2 ? 2 : adapters ))
  start "$QM_EXE" /s
  local saver=$last_pid first
  first=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no full-screen window"
  sleep 0.5
  local windows
  windows=$(drive all VSaverClass "Quillmere Screensaver")
  [ "$(printf '%s\n' "$windows" | wc -l)" = "$expected" ] ||
    fail "$adapters adapters reported, windows: $(printf '%s ' $windows)"
  echo "adapters reported by Wine: $adapters"
  local window
  for window in $windows; do
    [ "$window" = "$first" ] && continue
    local info
    info=$(drive info "$window")
    [ "$(field "$info" owner)" = "$first" ] || fail "the second window is not owned by the first"
    [ "$(field "$info" rect | cut -d' ' -f1)" = "$(field "$(drive info "$first")" rect | cut -d' ' -f3)" ] ||
      fail "the second window does not start where the first ends"
  done
  drive key "$first" 0x41
  expect_exit "$saver" 10 0 "a key"
}

run_case "$1"
