#!/bin/bash
# The installer and its uninstaller, run silently as an administrator's script
# would: where the programs go, the entry in the list of installed programs,
# the current screensaver, the settings across a second install and the
# uninstall. The cases work in a Wine prefix of their own, so the files, the
# registry and the screensaver choice of the other tests stay as they are.
. "$(dirname "$0")/lib.sh"

VK_A=0x41
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
desktop_key='HKCU\Control Panel\Desktop'
product_key='HKCU\Software\Vantorin Interactive\Quillmere Screensaver'
installed_module='C:\windows\system32\Quillmere.scr'
installed_renderer='C:\windows\system32\Quillmere.exe'
# The exit code of a run that a restart completes (3010), as Wine hands a
# Windows exit code on: modulo 256.
restart_needed=$((3010 % 256))

# use_own_prefix: the cases run in a prefix of their own (made on first use),
# left as a case expects to find it: no Quillmere, no settings.
use_own_prefix() {
  QM_WINEPREFIX=$QM_SETUP_PREFIX
  system_dir="$QM_WINEPREFIX/drive_c/windows/system32"
  install_dir="$QM_WINEPREFIX/drive_c/Program Files/Quillmere"
  # One server for the whole case, as ctest-in-wine keeps one for the shared
  # prefix; it ends with the script.
  (
    . "$(dirname "$0")/../../scripts/wine-env"
    qm_ensure_prefix
    wineserver -p >/dev/null 2>&1 || true
  )
  restore_later "WINEPREFIX='$QM_WINEPREFIX' wineserver -k 2>/dev/null"
  wine_run cmd /c exit >/dev/null 2>&1 || fail "the installer's prefix does not start"
  # What an earlier run that failed half way may have left.
  rm -rf "$system_dir/Quillmere.scr" "$system_dir/Quillmere.exe" "$install_dir"
  wine_run reg delete "$uninstall_key" /f >/dev/null 2>&1
  wine_run reg delete "$product_key" /f >/dev/null 2>&1
}

# reg_value KEY NAME: the value's data as reg prints it; fails when there is none.
reg_value() {
  value_in "$(wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r')" "$2"
}

# value_in LISTING NAME: a value's data out of what reg query printed.
value_in() {
  printf '%s\n' "$1" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | grep .
}

has_key() {
  wine_run reg query "$1" >/dev/null 2>&1
}

# set_screensaver PATH|none: the user's current screensaver.
set_screensaver() {
  if [ "$1" = none ]; then
    wine_run reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
  else
    wine_run reg add "$desktop_key" /v SCRNSAVE.EXE /d "$1" /f >/dev/null 2>&1 || fail "cannot set the screensaver"
  fi
}

current_screensaver() {
  reg_value "$desktop_key" SCRNSAVE.EXE || echo none
}

install_silently() {
  wine_run "$QM_SETUP" /S >/dev/null 2>&1 || fail "the silent install failed"
  cmp -s "$system_dir/Quillmere.scr" "$QM_SCR" || fail "Quillmere.scr is not the built module"
  cmp -s "$system_dir/Quillmere.exe" "$QM_EXE" || fail "Quillmere.exe is not the built renderer"
}

# start_run: the current screensaver's full-screen run, as the system starts
# it; leaves the module's process in $run_pid and the run's window in $run_window.
start_run() {
  drive reg-clear
  drive reg-set MonitorType 0
  start "$(current_screensaver)" /s
  run_pid=$last_pid
  run_window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no full-screen window"
}

# start_preview: the module's small preview, in a stand-in for the system's
# settings page; leaves its process in $preview_pid.
start_preview() {
  open_parent 200 150
  start "$installed_module" /p "$parent"
  preview_pid=$last_pid
  drive child "$parent" VSaverClass2 10000 >/dev/null || fail "no preview"
}

# end_preview: closes the settings page, which ends the preview.
end_preview() {
  drive close "$parent"
  expect_exit "$preview_pid" 10 0 "the preview once its parent closed"
}

# restart_prefix: what Windows does at its next start with the files that
# programs asked it to replace or remove then.
restart_prefix() {
  wine_run wineboot -r >/dev/null 2>&1 || fail "the prefix does not restart"
}

# in_private_mounts CASE: runs the case again, with a Wine server of its own,
# in a mount namespace of its own, where it may mount over the prefix's folders
# without anything else seeing it; the mounts end with the case.
in_private_mounts() {
  [ -z "${QM_PRIVATE_MOUNTS:-}" ] || return 0
  WINEPREFIX=$QM_SETUP_PREFIX wineserver -k 2>/dev/null
  QM_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$1"
}

# uninstall_silently: the uninstall command the system's list would run. It
# hands over to a copy of itself and ends at once; the work is done when the
# copy has removed the uninstaller's folder, its last step.
uninstall_silently() {
  local command program
  command=$(reg_value "$uninstall_key" QuietUninstallString) || fail "no QuietUninstallString"
  program=$(sed -n 's/^"\([^"]*\)" \/S$/\1/p' <<<"$command")
  [ -n "$program" ] || fail "QuietUninstallString reads $command"
  wine_run "$program" /S >/dev/null 2>&1 || fail "the uninstaller did not start"
  local _
  for _ in $(seq 300); do
    [ -e "$install_dir" ] || break
    sleep 0.1
  done
  [ ! -e "$install_dir" ] || fail "the uninstaller's folder is still there after 30 s"
  [ ! -e "$system_dir/Quillmere.scr" ] && [ ! -e "$system_dir/Quillmere.exe" ] ||
    fail "the programs are still in the system directory"
  ! has_key "$uninstall_key" || fail "the entry in the list of installed programs is still there"
}

case_install_run_reinstall_and_uninstall() {
  use_own_prefix
  local previous='C:\windows\system32\previous.scr'
  set_screensaver "$previous"
  install_silently

  local entry name expected
  entry=$(wine_run reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in the list of installed programs"
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    case $name in
      DisplayName) expected="Quillmere Screensaver" ;;
      DisplayVersion) expected=$QM_VERSION ;;
      Publisher) expected="Vantorin Interactive" ;;
      DisplayIcon) expected="$installed_renderer,0" ;;
      UninstallString) expected='"C:\Program Files\Quillmere\Uninstall.exe"' ;;
    esac
    [ "$(value_in "$entry" $name)" = "$expected" ] || fail "$name reads '$(value_in "$entry" $name)', not '$expected'"
  done
  local size kilobytes
  size=$(value_in "$entry" EstimatedSize) || fail "no EstimatedSize"
  kilobytes=$(( ($(stat -c %s "$QM_SCR") + $(stat -c %s "$QM_EXE")) / 1024 ))
  (( size >= kilobytes && size <= kilobytes + 2 )) || fail "EstimatedSize $((size)) KB for $kilobytes KB of programs"
  [ "$(current_screensaver)" = "$installed_module" ] || fail "the current screensaver is $(current_screensaver)"

  # The system starts the current screensaver; it starts the renderer beside it.
  start_run
  [ "$(drive process "$run_window")" = "$installed_renderer" ] ||
    fail "the window belongs to $(drive process "$run_window")"
  drive key "$run_window" $VK_A
  expect_exit "$run_pid" 10 0 "a key during the installed screensaver's run"

  # Installed again over an older copy: the programs are replaced, the
  # user's settings stay.
  drive reg-set Volume 77
  drive reg-set Details 3
  echo "an older copy" >"$system_dir/Quillmere.exe"
  install_silently
  [ "$(drive reg-get Volume)" = 77 ] && [ "$(drive reg-get Details)" = 3 ] ||
    fail "a second install changed the settings"

  uninstall_silently
  ! has_key "$product_key" || fail "the settings are still there"
  [ "$(current_screensaver)" = "$previous" ] ||
    fail "the screensaver is $(current_screensaver) after uninstalling, not the previous $previous"
}

# What the screensaver is after an uninstall: the one before the install when
# Quillmere is still the current one, none when there was none, and the
# user's own later choice when there is one.
case_uninstall_gives_back_the_previous_screensaver() {
  use_own_prefix
  local before later again expected
  while read -r before later again expected; do
    set_screensaver "$before"
    install_silently
    # Quillmere itself, stored in its short form, is still Quillmere.
    if [ "$later" = ours-short ]; then
      later=$(drive short "$installed_module" </dev/null) || fail "no short form of $installed_module"
    fi
    [ "$later" = - ] || set_screensaver "$later"
    [ "$again" = no ] || install_silently
    uninstall_silently
    [ "$(current_screensaver)" = "$expected" ] ||
      fail "before $before, later $later, installed again: $again; the screensaver is $(current_screensaver), not $expected"
  done <<'EOF'
C:\windows\system32\previous.scr  -                              no   C:\windows\system32\previous.scr
none                              -                              no   none
C:\windows\system32\previous.scr  C:\windows\system32\other.scr  no   C:\windows\system32\other.scr
C:\windows\system32\previous.scr  ours-short                     no   C:\windows\system32\previous.scr
C:\windows\system32\previous.scr  ours-short                     yes  C:\windows\system32\previous.scr
none                              ours-short                     yes  none
EOF
}

# An install that cannot write the programs into the system directory, or its
# uninstaller into its own folder, says so by its exit code and leaves
# everything as it was: no program, no entry, the user's screensaver untouched.
case_install_into_a_read_only_folder_changes_nothing() {
  in_private_mounts install_into_a_read_only_folder_changes_nothing
  use_own_prefix
  local previous='C:\windows\system32\previous.scr' folder status window box _
  set_screensaver "$previous"
  for folder in "$system_dir" "$(dirname "$install_dir")"; do
    mount --bind "$folder" "$folder" && mount -o remount,ro,bind "$folder" "$folder" ||
      fail "cannot make $folder read-only"
    ! touch "$folder/probe" 2>/dev/null || fail "$folder is still writable"

    status=0
    wine_run "$QM_SETUP" /S >/dev/null 2>&1 || status=$?
    [ "$status" = 2 ] || fail "with $folder read-only the install ended with $status, not 2"

    # Not silent, the installer says why in a message box (its only window
    # with an OK button).
    start "$QM_SETUP"
    window=$(drive find "#32770" - 10000) || fail "no installer window"
    drive idle "$window"
    drive press "$window" 1 # Install
    box=
    for _ in $(seq 100); do
      for window in $(drive all "#32770" -); do
        drive texts "$window" | grep -qx OK && box=$window
      done
      [ -z "$box" ] || break
      sleep 0.1
    done
    [ -n "$box" ] || fail "with $folder read-only: no message"
    drive texts "$box" | grep -q "^Quillmere cannot be installed: .* cannot be written into" ||
      fail "with $folder read-only the message reads: $(drive texts "$box")"
    kill "$last_pid"
    wine_run wineboot -k >/dev/null 2>&1 # ends the installer's window
    umount "$folder" || fail "cannot give $folder back"

    [ -z "$(ls "$system_dir" | grep -i "^Quillmere")" ] ||
      fail "with $folder read-only: $(ls "$system_dir" | grep -i "^Quillmere") in the system directory"
    ! has_key "$uninstall_key" || fail "with $folder read-only the install wrote the entry in the list of installed programs"
    [ ! -e "$install_dir" ] || fail "with $folder read-only the install left the uninstaller's folder"
    [ "$(current_screensaver)" = "$previous" ] ||
      fail "with $folder read-only the install changed the screensaver to $(current_screensaver)"
  done
}

# A running screensaver holds both programs. Installing again or uninstalling
# ends the run first, so the programs are replaced or removed at once, and the
# run ends as it does after a key.
case_install_and_uninstall_end_a_running_screensaver() {
  use_own_prefix
  local action old='2001-01-01 00:00'
  for action in install uninstall; do
    install_silently
    touch -d "$old" "$system_dir/Quillmere.scr" "$system_dir/Quillmere.exe"
    start_run
    if [ "$action" = install ]; then
      install_silently
      [ "$(stat -c %Y "$system_dir/Quillmere.scr")" -gt "$(date -d "$old" +%s)" ] &&
        [ "$(stat -c %Y "$system_dir/Quillmere.exe")" -gt "$(date -d "$old" +%s)" ] ||
        fail "an install during a run left the older programs in place"
      expect_exit "$run_pid" 10 0 "the run during the install"
      uninstall_silently
    else
      uninstall_silently
      expect_exit "$run_pid" 10 0 "the run during the uninstall"
    fi
  done
}

# A preview in the system's settings is the user's own window and stays open;
# what it holds is replaced, or removed, when Windows restarts, and the exit
# code says so.
case_programs_held_by_a_preview_change_at_the_restart() {
  use_own_prefix
  local old='2001-01-01 00:00' status
  install_silently
  touch -d "$old" "$system_dir/Quillmere.scr" "$system_dir/Quillmere.exe"

  start_preview
  status=0
  wine_run "$QM_SETUP" /S >/dev/null 2>&1 || status=$?
  [ "$status" = $restart_needed ] || fail "an install during a preview ended with $status, not 3010 (restart needed)"
  still_running "$preview_pid" "the preview during the install"
  [ "$(stat -c %Y "$system_dir/Quillmere.exe")" = "$(date -d "$old" +%s)" ] ||
    fail "the renderer was replaced while the module is held"
  [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$QM_VERSION" ] || fail "no entry for the new version"
  end_preview
  restart_prefix
  cmp -s "$system_dir/Quillmere.scr" "$QM_SCR" && cmp -s "$system_dir/Quillmere.exe" "$QM_EXE" ||
    fail "the restart did not put the new programs in place"
  [ ! -e "$system_dir/Quillmere.scr.new" ] && [ ! -e "$system_dir/Quillmere.exe.new" ] ||
    fail "the new programs are still beside the old ones"

  # The uninstaller's own exit code, run in place (_?=) rather than from the
  # copy that the system's list starts. The folder is given in its short form:
  # Wine would quote a path with spaces, and the uninstaller takes _?= unquoted.
  local folder
  folder=$(drive short 'C:\Program Files\Quillmere') || fail "no uninstaller's folder"
  start_preview
  status=0
  wine_run "$install_dir/Uninstall.exe" /S "_?=$folder" >/dev/null 2>&1 || status=$?
  [ "$status" = $restart_needed ] || fail "an uninstall during a preview ended with $status, not 3010 (restart needed)"
  ! has_key "$uninstall_key" || fail "the entry in the list of installed programs is still there"
  end_preview
  restart_prefix
  [ ! -e "$system_dir/Quillmere.scr" ] && [ ! -e "$system_dir/Quillmere.exe" ] ||
    fail "the programs are still in the system directory after the restart"
}

run_case "$1"
