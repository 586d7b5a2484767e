#!/bin/bash
# Quillmere.scr as the system runs it from its system directory: the
# full-screen run through the renderer, the preview, the dialog and its guard.
. "$(dirname "$0")/lib.sh"

VK_A=0x41
PBT_APMSUSPEND=4
installed_module='C:\windows\system32\Quillmere.scr'
installed_renderer='C:\windows\system32\Quillmere.exe'

fresh_settings() {
  drive reg-clear
  drive reg-set MonitorType 0
}

# start_module ARGS...: the installed module; leaves $module (its Linux process).
start_module() {
  start "$installed_module" "$@"
  module=$last_pid
}

case_full_screen_run_starts_the_renderer_and_waits() {
  install_programs
  local switch window
  for switch in /s ""; do
    fresh_settings
    # shellcheck disable=SC2086 # no switch at all when empty
    start_module $switch
    window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "'$switch': no renderer window"
    [ "$(drive process "$window")" = "$installed_renderer" ] ||
      fail "'$switch': the window belongs to $(drive process "$window")"
    sleep 1
    still_running "$module" "'$switch': the module did not wait for the renderer"
    drive key "$window" $VK_A
    expect_exit "$module" 10 0 "'$switch': a key in the renderer's window"
    drive gone VSaverClass "Quillmere Screensaver" 5000 || fail "'$switch': the renderer's window stayed"
  done
}

case_second_start_brings_the_renderer_forward() {
  install_programs
  fresh_settings
  start_module /s
  local first=$module window
  window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no renderer window"
  # Any start that got past its single-instance test would detect the monitor
  # type now: the value shows that neither a module nor a renderer did.
  drive reg-set MonitorType 10
  start_module /s
  expect_exit "$module" 10 0 "a second /s"
  [ "$(drive reg-get MonitorType)" = 10 ] || fail "the second start went past the running renderer"
  [ "$(drive all VSaverClass "Quillmere Screensaver" | wc -l)" = 1 ] || fail "a second renderer window"
  still_running "$first" "the first module after a second start"
  drive key "$window" $VK_A
  expect_exit "$first" 10 0 "a key"
}

case_two_starts_at_once_start_one_renderer() {
  install_programs
  fresh_settings
  start_module /s
  local first=$module
  start_module /s
  # Both modules pass the window check; their renderers settle which one runs,
  # and the module of the one that gives way ends with it.
  expect_one_run "$first" "$module"
}

case_without_the_renderer_ends_silently() {
  install_programs
  rm -f "$system_dir/Quillmere.exe"
  fresh_settings
  start_module /s
  # A message box would keep it from ending.
  expect_exit "$module" 10 0 "/s without the renderer"
  ! drive find - "Quillmere Screensaver" >/dev/null || fail "a window appeared"
  ! drive find - "Quillmere Screensaver Error" >/dev/null || fail "an error box appeared"
}

case_preview_shows_its_window_until_the_parent_closes() {
  install_programs
  fresh_settings
  open_parent 152 112
  start_module /p "$parent"
  local child info input
  child=$(drive child "$parent" VSaverClass2 10000) || fail "no preview window"
  info=$(drive info "$child")
  [ "$(field "$info" title)" = "Quillmere Screensaver Preview" ] || fail "title $(field "$info" title)"
  [ "$(field "$info" client)" = "152 112" ] || fail "client $(field "$info" client)"
  # Wine does not show a child window painted by another process; the picture
  # (bitmap 246) is checked in process by the launcher's tests.
  for input in "key $VK_A" "click left" "click right" "move 5 5" "move 40 40" "power $PBT_APMSUSPEND"; do
    # shellcheck disable=SC2086
    drive ${input%% *} "$child" ${input#* }
  done
  sleep 0.5
  still_running "$module" "input in the preview"
  drive close "$parent"
  expect_exit "$module" 10 0 "the parent closing"
}

case_preview_without_window_number_fails() {
  fresh_settings
  install_programs
  start_module /p
  local box
  box=$(drive find "#32770" "Quillmere Screensaver" 10000) || fail "no message box"
  drive texts "$box" | grep -qx "Initialization failed..." || fail "the box does not say Initialization failed..."
  drive close "$box"
  expect_exit "$module" 10 0 "the message box closed"
}

case_configure_shows_the_dialog() {
  install_programs
  fresh_settings
  start_module /c
  local dialog
  dialog=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "no configuration dialog"
  drive press "$dialog" 1009
  expect_exit "$module" 10 0 "Cancel"
}

# The configuration window looked for: one titled "Quillmere v1.0
# configuration", or the dialog itself.
case_open_configuration_window_ends_configure_and_test() {
  install_programs
  local kind configuration owner switch
  for kind in titled dialog; do
    fresh_settings
    if [ "$kind" = titled ]; then
      open_parent 200 100 "Quillmere v1.0 configuration"
      configuration=$parent owner=$parent_pid
    else
      start_module /c
      owner=$module
      configuration=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "no configuration dialog"
      drive idle "$configuration" || fail "the dialog does not answer"
    fi
    for switch in /c /t; do
      open_parent 100 100 "Another window"
      [ "$(drive foreground)" = "$parent" ] || fail "$kind: the other window is not in front"
      start_module $switch
      expect_exit "$module" 10 0 "$kind: $switch with a configuration window open"
      [ "$(drive foreground)" = "$configuration" ] ||
        fail "$kind: $switch: the configuration window was not brought forward"
      drive close "$parent"
    done
    [ "$(drive all "#32770" "Quillmere v1.7" | wc -l)" = "$([ "$kind" = dialog ] && echo 1 || echo 0)" ] ||
      fail "$kind: a dialog opened"
    ! drive find VSaverClass3 - >/dev/null || fail "$kind: a test window opened"
    if [ "$kind" = dialog ]; then
      drive press "$configuration" 1009
    else
      drive close "$configuration"
    fi
    expect_exit "$owner" 10 0 "$kind: the configuration window closed"
  done
}

# Two /c at the same instant, from either program: neither dialog exists when
# both check for one, and still one of them has to give way.
case_two_configure_starts_at_once_open_one_dialog() {
  local pair first dialog
  for pair in "$QM_SCR $QM_SCR" "$QM_EXE $QM_EXE" "$QM_SCR $QM_EXE" "$QM_EXE $QM_SCR"; do
    fresh_settings
    start ${pair% *} /c
    first=$last_pid
    start ${pair#* } /c
    await_either "$first" "$last_pid" 10
    [ -n "$ended" ] || fail "$pair: both starts are still running ($(drive all "#32770" "Quillmere v1.7" | wc -l) dialogs)"
    await_exit "$ended" 0
    [ "$exit_status" = 0 ] || fail "$pair: the start that gave way ended with $exit_status"
    dialog=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "$pair: no configuration dialog"
    drive idle "$dialog" || fail "$pair: the dialog does not answer"
    [ "$(drive all "#32770" "Quillmere v1.7" | wc -l)" = 1 ] || fail "$pair: two dialogs"
    drive press "$dialog" 1009
    expect_exit "$other" 10 0 "$pair: Cancel"
  done
}

case_test_and_change_password_end_at_once() {
  install_programs
  fresh_settings
  local switch
  for switch in /t /a; do
    start_module $switch
    expect_exit "$module" 10 0 "$switch"
  done
  drive gone VSaverClass3 - 2000 || fail "the test window outlived its run"
}

run_case "$1"
