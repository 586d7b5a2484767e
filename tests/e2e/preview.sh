#!/bin/bash
# The preview run: a still picture inside the system's preview window.
. "$(dirname "$0")/lib.sh"

case_picture_fills_the_parent() {
  drive reg-set MonitorType 0
  open_parent 152 112
  start "$QM_EXE" /p "$parent"
  local saver=$last_pid child info
  child=$(drive child "$parent" VSaverClass2 10000) || fail "no preview window"
  info=$(drive info "$child")
  [ "$(field "$info" title)" = "Quillmere Screensaver Preview" ] || fail "title $(field "$info" title)"
  [ "$(field "$info" client)" = "152 112" ] || fail "client $(field "$info" client)"
  (( $(field "$info" style) & 0x40000000 )) || fail "not a child window"
  [ "$(drive cursor)" = shown ] || fail "the cursor was hidden for a small parent"
  # Wine does not show what a child window paints into another process's
  # window, so the picture itself is checked in-process by the shell tests.

  local key_click_move
  for key_click_move in "key 0x41" "click left" "click right" "move 5 5"; do
    # shellcheck disable=SC2086
    drive ${key_click_move%% *} "$child" ${key_click_move#* }
  done
  drive move "$child" 40 40
  sleep 0.5
  still_running "$saver" "input in the preview"

  drive close "$parent"
  expect_exit "$saver" 10 0 "the parent closing"
}

case_large_parent_hides_the_cursor() {
  drive reg-set MonitorType 0
  open_parent 320 240
  start "$QM_EXE" /p "$parent"
  local saver=$last_pid child
  child=$(drive child "$parent" VSaverClass2 10000) || fail "no preview window"
  [ "$(field "$(drive info "$child")" client)" = "320 240" ] || fail "the child does not fill the parent"
  [ "$(drive cursor)" = hidden ] || fail "the cursor stayed for a 320-pixel parent"
  drive close "$parent"
  expect_exit "$saver" 10 0 "the parent closing"
}

# The program that owns the preview window crashes: nothing destroys the
# preview window, and still the run ends and gives the cursor back.
case_parent_process_ending_ends_the_preview() {
  drive reg-set MonitorType 0
  local program
  for program in "$QM_EXE" "$QM_SCR"; do
    open_parent 320 240
    start "$program" /p "$parent"
    local saver=$last_pid
    drive child "$parent" VSaverClass2 10000 >/dev/null || fail "$program: no preview window"
    [ "$(drive cursor)" = hidden ] || fail "$program: the cursor is shown during the preview"
    drive kill "$parent" || fail "cannot end the parent's process"
    expect_exit "$saver" 10 0 "$program: the parent's process ended"
    [ "$(drive cursor)" = shown ] || fail "$program: the cursor stayed hidden"
  done
}

# The system's list of screensavers hands over the number of a preview window
# that is already gone when someone flicks through it: the preview ends at
# once, quietly, with no box waiting for an answer.
case_gone_window_ends_quietly() {
  drive reg-set MonitorType 0
  local program gone
  for program in "$QM_EXE" "$QM_SCR"; do
    open_parent 152 112
    gone=$parent
    drive close "$gone"
    await_exit "$parent_pid" 10
    start "$program" /p "$gone"
    local saver=$last_pid
    await_exit "$saver" 10
    if drive find "#32770" - 0 >/dev/null; then
      shot preview-of-a-gone-window
      fail "$program: a box is shown for a window that is gone"
    fi
    [ "$exit_status" = 0 ] || fail "$program /p $gone: expected exit code 0 within 10 s, got $exit_status"
  done
}

case_without_window_number_initialization_fails() {
  drive reg-set MonitorType 0
  start "$QM_EXE" /p
  local saver=$last_pid box
  box=$(drive find "#32770" "Quillmere Screensaver" 10000) || fail "no message box"
  drive texts "$box" | grep -qx "Initialization failed..." || fail "the box does not say Initialization failed..."
  shot preview-without-parent
  drive key "$box" 0x0D
  drive close "$box"
  expect_exit "$saver" 10 0 "the message box closed"
}

run_case "$1"
