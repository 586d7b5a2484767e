#!/bin/bash
# The desktop takes another size during a full-screen run (the display
# settings, another program, a monitor that came or went): the run ends, as on
# a lost device, rather than leave part of the desktop showing or the picture
# cut off. The run's own switch to a chosen resolution does not end it.
#
# Xvfb cannot change its size, so the display here is Xephyr's, resizable
# through RandR, shown on a private Xvfb; Wine's server starts anew on it.
. "$(dirname "$0")/lib.sh"

# start_resizable_display: an X display of 1280 x 1024 that xrandr can grow
# to 1600 x 1200; Wine runs on it until the case ends.
start_resizable_display() {
  start_x_server Xvfb -screen 0 1700x1300x24
  start_x_server Xephyr -screen 1280x1024 -resizeable +extension RANDR -display ":$x_display"
  test_display=$DISPLAY
  restore_later back_to_the_test_display
  stop_wine_server
  export DISPLAY=":$x_display"
  xrandr -s 1280x1024 || fail "the display cannot be resized"
}

back_to_the_test_display() {
  stop_wine_server
  export DISPLAY=$test_display
}

# run_until_resized SIZE: a full-screen run at the desktop's size; the desktop
# is resized to SIZE, and the run ends with code 0, leaving no window.
run_until_resized() {
  start_resizable_display
  drive reg-set MonitorType 0
  drive reg-set ChangeResolution 0
  start "$QM_EXE" /s
  local saver=$last_pid window
  window=$(drive find VSaverClass "Quillmere Screensaver" 20000) || fail "no full-screen window"
  [ "$(field "$(drive info "$window")" client)" = "1280 1024" ] || fail "the run does not cover 1280 x 1024"
  sleep 2
  still_running "$saver" "the run before the resize"
  xrandr -s "$1" || fail "cannot resize the desktop to $1"
  expect_exit "$saver" 10 0 "the desktop resized to $1"
  drive gone VSaverClass - 5000 || fail "a full-screen window is left at $1"
}

case_grown_desktop_ends_the_run() {
  run_until_resized 1600x1200
}

case_shrunk_desktop_ends_the_run() {
  run_until_resized 1024x768
}

case_own_resolution_change_keeps_the_run() {
  start_resizable_display
  drive reg-set MonitorType 0
  drive reg-set ChangeResolution 1
  drive reg-set Resolution 2
  restore_later "drive reg-set ChangeResolution 0"
  start "$QM_EXE" /s
  local saver=$last_pid window
  window=$(drive find VSaverClass "Quillmere Screensaver" 20000) || fail "no full-screen window"
  sleep 3
  still_running "$saver" "the run at its chosen resolution"
  [ "$(field "$(drive info "$window")" client)" = "1024 768" ] || fail "the run is not at 1024 x 768"
  drive key "$window" 0x41
  expect_exit "$saver" 20 0 "a key"
}

run_case "$1"
