#!/bin/bash
# The full-screen run on several monitors: every monitor of the desktop is
# covered by a window of the run, wherever it lies, so none goes on showing
# what the screensaver is to hide.
#
# Xvfb's own Xinerama puts every screen at the same place, and Wine reads only
# one monitor from its RandR. So the monitors here are parts of one large Xvfb
# screen, reported to Wine by a stand-in for libXinerama (xinerama_layout.c),
# with Wine's RandR use switched off. Wine then reads no display mode for a
# monitor other than the primary, as on such X displays generally.
. "$(dirname "$0")/lib.sh"

# What the run must hide: a window of this colour over the whole desktop.
backdrop_rgb="255 0 255"
backdrop_colour="#FF00FF"
x11='HKCU\Software\Wine\X11 Driver'

# start_monitors PRIMARY LAYOUT...: an X display with monitors of the given
# layouts (WIDTHxHEIGHT+X+Y in X's coordinates), the one numbered PRIMARY
# (from 0) the primary; Wine's server starts anew on it. The layouts stay in
# $monitor_layouts.
start_monitors() {
  local primary=$1 layout right=0 bottom=0 width height x y
  shift
  monitor_layouts="$*"
  for layout in "$@"; do
    IFS='x+' read -r width height x y <<<"$layout"
    right=$(( x + width > right ? x + width : right ))
    bottom=$(( y + height > bottom ? y + height : bottom ))
  done
  local stand_in
  stand_in=$(mktemp -d)
  restore_later "rm -rf '$stand_in'"
  cc -shared -fPIC -O2 -o "$stand_in/libXinerama.so.1" "$(dirname "$0")/xinerama_layout.c" ||
    fail "cannot build the Xinerama stand-in"

  start_x_server Xvfb -screen 0 "${right}x${bottom}x24"

  # Wine learns the monitors when its server starts: the server that runs
  # knows only the display it started on. It starts anew here, and again on
  # the test display when the case ends.
  test_display=$DISPLAY
  restore_later back_to_the_test_display
  stop_wine_server
  export DISPLAY=":$x_display" LD_LIBRARY_PATH="$stand_in" QM_XINERAMA="$monitor_layouts"
  wine_run reg add "$x11" /v UseXRandR /d N /f >/dev/null 2>&1 || fail "cannot switch off RandR"
  wine_run reg add "$x11" /v PrimaryMonitor /d "$primary" /f >/dev/null 2>&1 || fail "cannot choose the primary"
  stop_wine_server
}

back_to_the_test_display() {
  stop_wine_server
  export DISPLAY=$test_display
  unset LD_LIBRARY_PATH QM_XINERAMA
  wine_run reg delete "$x11" /v UseXRandR /f >/dev/null 2>&1
  wine_run reg delete "$x11" /v PrimaryMonitor /f >/dev/null 2>&1
  stop_wine_server
}

# backdrop_pixels SHOT: per monitor, in the order of the layouts, how many
# pixels of the screenshot show the backdrop.
backdrop_pixels() {
  local layout width height x y
  for layout in $monitor_layouts; do
    IFS='x+' read -r width height x y <<<"$layout"
    convert "$QM_SHOTS/$1.png" -crop "${width}x${height}+${x}+${y}" +repage \
      -fill black +opaque "$backdrop_colour" -fill white -opaque "$backdrop_colour" \
      -precision 10 -format '%[fx:round(mean*w*h)] ' info:
  done
  echo
}

# expect_every_monitor_covered NAME: with the backdrop shown on every monitor,
# a full-screen run leaves none of it visible (screenshots NAME-desktop and
# NAME), and each monitor that Wine reports has a window of the run at its own
# place, owned by the device's window; a key then ends the run.
expect_every_monitor_covered() {
  local name=$1 monitors count pixels expected="" layout
  monitors=$(drive monitors)
  count=$(printf '%s\n' "$monitors" | wc -l)
  echo "monitors reported by Wine:"; sed 's/^/  /' <<<"$monitors"
  [ "$count" = "$(wc -w <<<"$monitor_layouts")" ] || fail "Wine reports $count monitors for $monitor_layouts"

  open_window backdrop $backdrop_rgb
  sleep 1
  shot "$name-desktop"
  for layout in $monitor_layouts; do
    IFS='x+' read -r width height _ <<<"$layout"
    expected="$expected$((width * height)) "
  done
  pixels=$(backdrop_pixels "$name-desktop")
  [ "$pixels" = "$expected" ] || fail "the backdrop does not fill the monitors: $pixels, not $expected"

  drive reg-clear
  drive reg-set MonitorType 0
  start "$QM_EXE" /s
  local saver=$last_pid device=
  drive find VSaverClass "Quillmere Screensaver" 10000 >/dev/null || fail "no full-screen window"
  sleep 3
  shot "$name"
  pixels=$(backdrop_pixels "$name")
  echo "backdrop pixels per monitor during the run: $pixels"
  [ "$pixels" = "$(sed 's/[0-9][0-9]*/0/g' <<<"$expected")" ] || fail "the desktop shows on a monitor: $pixels"

  local windows rects="" monitor window info
  windows=$(drive all VSaverClass "Quillmere Screensaver")
  for window in $windows; do
    info=$(drive info "$window")
    rects="$rects$(field "$info" rect)"$'\n'
    [ "$(field "$info" owner)" = 0 ] && device=$window
  done
  [ -n "$device" ] || fail "every window has an owner"
  for window in $windows; do
    [ "$window" = "$device" ] || [ "$(field "$(drive info "$window")" owner)" = "$device" ] ||
      fail "window $window is not owned by the device's window $device"
  done
  [ "$(wc -w <<<"$windows")" = "$count" ] || fail "$count monitors, windows at: $rects"
  while read -r monitor; do
    grep -qx -- "$monitor" <<<"$rects" || fail "no window over the monitor at $monitor; windows at: $rects"
  done <<<"$monitors"

  drive key "$device" 0x41
  expect_exit "$saver" 10 0 "a key"
}

case_three_monitors_each_covered() {
  start_monitors 0 1280x1024+0+0 1024x768+1280+0 800x600+2304+0
  expect_every_monitor_covered three-monitors
}

# The primary on the right of one monitor and under another: the others lie
# at negative x and y of the desktop.
case_monitors_left_of_and_above_the_primary_covered() {
  start_monitors 1 1024x768+0+600 1280x1024+1024+600 800x600+1024+0
  expect_every_monitor_covered monitors-left-and-above
}

run_case "$1"
