# Shared by the end-to-end scripts: run Windows programs under the build tree's
# Wine prefix, drive them with qmdrive, keep screenshots.
# Expects QM_WINE_RUN, QM_WINEPREFIX, QM_DRIVE, QM_SHOTS, QM_INSTALL and the
# program paths QM_EXE and QM_SCR.
set -u

started_pids=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wine_run() {
  "$QM_WINE_RUN" "$QM_WINEPREFIX" "$@"
}

# drive ARGS...: qmdrive's output without carriage returns.
drive() {
  wine_run "$QM_DRIVE" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# start PROGRAM ARGS...: runs a Windows program in the background; its Linux
# process number is left in $last_pid. With QM_LOCALE set (e.g. ru_RU.UTF-8)
# the program runs in that locale. Started directly, not through a function, so
# that the number is the program's own and cleanup can end it.
start() {
  env ${QM_LOCALE:+LC_ALL=$QM_LOCALE} "$QM_WINE_RUN" "$QM_WINEPREFIX" "$@" >/dev/null 2>&1 &
  last_pid=$!
  started_pids="$started_pids $last_pid"
}

# await_exit PID SECONDS: waits for the process and leaves its exit code in
# $exit_status, or "timeout" when it is still running after that long. (Not to
# be called in a subshell: only this shell can wait for its children.)
await_exit() {
  local pid=$1 seconds=$2 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((seconds * 10)) ]; then
      exit_status=timeout
      return
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  exit_status=0
  wait "$pid" || exit_status=$?
}

# await_either PID PID SECONDS: waits until one of the two processes has ended;
# leaves the ended one in $ended (empty after SECONDS) and the other in $other.
await_either() {
  local waited=0
  ended=
  while [ "$waited" -lt $(($3 * 10)) ]; do
    if ! kill -0 "$1" 2>/dev/null; then
      ended=$1 other=$2
      return
    fi
    if ! kill -0 "$2" 2>/dev/null; then
      ended=$2 other=$1
      return
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

# expect_one_run PID PID: of two full-screen starts at the same moment, one
# gives way (exit code 0) and the other shows the only full-screen window,
# which a key then ends.
expect_one_run() {
  await_either "$1" "$2" 10
  [ -n "$ended" ] || fail "both starts are still running"
  await_exit "$ended" 0
  [ "$exit_status" = 0 ] || fail "the start that gave way ended with $exit_status"
  local window
  window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no full-screen window"
  [ "$(drive all VSaverClass "Quillmere Screensaver" | wc -l)" = 1 ] || fail "two full-screen windows"
  drive key "$window" 0x41
  expect_exit "$other" 10 0 "a key in the full-screen window"
}

# await_foreground WINDOW SECONDS: succeeds once WINDOW is the foreground window.
await_foreground() {
  local deadline=$((SECONDS + $2))
  until [ "$(drive foreground)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# expect_exit PID SECONDS CODE WHAT
expect_exit() {
  await_exit "$1" "$2"
  [ "$exit_status" = "$3" ] || fail "$4: expected exit code $3 within $2 s, got $exit_status"
}

# still_running PID WHAT
still_running() {
  kill -0 "$1" 2>/dev/null || fail "$2: the program ended"
}

# field INFO NAME: one line of qmdrive's "info" output, without its name.
field() {
  printf '%s\n' "$1" | sed -n "s/^$2 //p"
}

# shot NAME: the whole screen as $QM_SHOTS/NAME.png.
shot() {
  mkdir -p "$QM_SHOTS"
  xwd -root -silent | convert xwd:- "$QM_SHOTS/$1.png"
}

# open_window COMMAND ARGS...: a qmdrive command that opens a window of ours,
# prints its number and runs until the window is closed; leaves the number in
# $opened_window and the Linux process in $opened_pid.
open_window() {
  local out
  out=$(mktemp)
  wine_run "$QM_DRIVE" "$@" >"$out" 2>/dev/null &
  opened_pid=$!
  started_pids="$started_pids $opened_pid"
  local i
  for i in $(seq 100); do
    opened_window=$(tr -d '\r\n' <"$out")
    [ -n "$opened_window" ] && break
    sleep 0.1
  done
  rm -f "$out"
  [ -n "$opened_window" ] || fail "no $1 window"
}

# open_parent WIDTH HEIGHT [TITLE]: a top-level window of ours, e.g. a stand-in
# for the system's preview window; leaves $parent_pid and $parent.
open_parent() {
  open_window parent "$@"
  parent=$opened_window parent_pid=$opened_pid
}

# Where the system keeps screensavers, and where Quillmere.scr looks for the renderer.
system_dir="$QM_WINEPREFIX/drive_c/windows/system32"

# install_programs: both programs into the system directory, as a user installs them.
install_programs() {
  "$QM_INSTALL" "$QM_WINEPREFIX" "$QM_EXE" "$QM_SCR" || fail "cannot install the programs"
}

# start_x_server PROGRAM ARGS...: a private X server (Xvfb, Xephyr) that ends
# with the script; leaves its display number in $x_display.
start_x_server() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$@" -displayfd 9 -nolisten tcp 9>"$fifo" >/dev/null 2>&1 &
  started_pids="$started_pids $!"
  read -r x_display <"$fifo"
  rm -f "$fifo"
}

# stop_wine_server: ends the prefix's Wine server and waits for it; the next
# program starts one anew, on the display it is given then.
stop_wine_server() {
  WINEPREFIX="$QM_WINEPREFIX" wineserver -k 2>/dev/null || true
  WINEPREFIX="$QM_WINEPREFIX" wineserver -w 2>/dev/null || true
}

cleanup() {
  for pid in $started_pids; do
    kill "$pid" 2>/dev/null || true
  done
  [ -z "${restore_on_exit:-}" ] || eval "$restore_on_exit"
}
trap cleanup EXIT
# Commands that put back what a case changed in the prefix, run by cleanup.
restore_on_exit=

# restore_later COMMAND: cleanup runs COMMAND when the script ends.
restore_later() {
  restore_on_exit="$restore_on_exit$1"$'\n'
}

# configured_address NAME: a web address the programs open, as the source names it.
configured_address() {
  sed -n "s/.*$1\[\] = \"\(.*\)\";/\1/p" "$(dirname "$0")/../../settings/store/web_addresses.h"
}

windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# record_opened_addresses: until the script ends, the prefix's web browser is
# qmdrive, which notes each address it is asked to open in $opened.
record_opened_addresses() {
  local handler='HKLM\Software\Classes\https\shell\open\command' browser
  browser=$(wine_run reg query "$handler" /ve | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
  [ -n "$browser" ] || fail "no web browser registered in the prefix"
  opened=$(mktemp)
  restore_later "wine_run reg add '$handler' /ve /d '$browser' /f >/dev/null 2>&1; rm -f '$opened'"
  wine_run reg add "$handler" /ve /f \
    /d "\"$(windows_path "$QM_DRIVE")\" record \"$(windows_path "$opened")\" \"%1\"" >/dev/null 2>&1 ||
    fail "cannot replace the web browser"
}

# expect_opened ADDRESS WHAT: the browser stand-in was asked to open ADDRESS
# (within 10 s); the record is emptied for the next one.
expect_opened() {
  local i
  for i in $(seq 100); do
    [ -s "$opened" ] && break
    sleep 0.1
  done
  [ "$(tr -d '\r' <"$opened")" = "$1" ] || fail "$2 opened '$(cat "$opened")', not $1"
  : >"$opened"
}

# run_case NAME: runs the function case_NAME of the calling script.
run_case() {
  declare -F "case_$1" >/dev/null || fail "no such case: $1"
  "case_$1"
  echo "PASS: $1"
}
