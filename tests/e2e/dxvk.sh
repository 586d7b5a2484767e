#!/bin/bash
# The programs on a second Direct3D 9: DXVK on Mesa's lavapipe (Vulkan), which
# most Wine set-ups on Linux desktops and handhelds use, in its own prefix
# (scripts/wine-env, QM_DIRECT3D=dxvk). A device that accepts what another
# refuses (a shader, a state, a pool, a lock) is how a screensaver breaks on
# one machine while it runs on another: every run here must render as it does
# on Wine's own Direct3D, and DXVK's log must hold no warning or error.
. "$(dirname "$0")/lib.sh"
export QM_DIRECT3D=dxvk

VK_A=0x41
ID_CANCEL=1009
ID_ANTIALIASING=1051

# on_wined3d COMMAND ARGS...: a command of this script on Wine's own Direct3D.
on_wined3d() {
  QM_DIRECT3D=wined3d "$@"
}

# fresh_settings NAME=VALUE...: the same settings in both prefixes.
fresh_settings() {
  local direct3d pair
  for direct3d in dxvk wined3d; do
    QM_DIRECT3D=$direct3d drive reg-clear
    for pair in MonitorType=0 "$@"; do
      QM_DIRECT3D=$direct3d drive reg-set "${pair%%=*}" "${pair#*=}"
    done
  done
}

# A fresh folder for DXVK's log (one file a program: NAME_d3d9.log).
new_dxvk_log() {
  dxvk_log=$(mktemp -d)
  restore_later "rm -rf '$dxvk_log'"
  export DXVK_LOG_PATH
  DXVK_LOG_PATH=$(windows_path "$dxvk_log")
}

# expect_clean_log WHAT: DXVK wrote its log, and no line of it is a warning or
# an error, but for the one state of ours it does not implement: dithering
# (D3DRS_DITHERENABLE, 26), which the base states switch on. So a shader, a
# state or a resource that DXVK refuses or ignores shows at once.
expect_clean_log() {
  local reports
  compgen -G "$dxvk_log/*.log" >/dev/null || fail "$1: DXVK wrote no log: did the run use it?"
  reports=$(cat "$dxvk_log"/*.log | tr -d '\r' | grep -E '^(warn|err):' | grep -vx 'warn: *D3D9DeviceEx::SetRenderState: Unhandled render state 26')
  [ -z "$reports" ] || fail "$1: DXVK reports
$reports"
}

# expect_in_log PATTERN WHAT: a line of DXVK's log matches PATTERN (grep -E).
expect_in_log() {
  cat "$dxvk_log"/*.log | tr -d '\r' | grep -qE "$1" || fail "$2: no '$1' in DXVK's log"
}

# kept_moments DIR: the held moments' frames in DIR; leaves the program's
# output in $moments_out.
kept_moments() {
  mkdir -p "$1"
  moments_out=$(QM_SHOTS=$(windows_path "$1") wine_run "$QM_MOMENTS" /s 2>/dev/null | tr -d '\r') ||
    fail "${QM_DIRECT3D}: the held moments' run failed"
}

# pixels_above PICTURE LEVELS: how many pixels of a grey picture are brighter
# than LEVELS (in 8-bit steps).
pixels_above() {
  convert "$1" -threshold "$(awk -v l="$2" 'BEGIN { print (l + 0.5) * 100 / 255 }')%" \
    -format '%[fx:round(mean * w * h)]' info:
}

# compare_moments WHAT DIR [OUTLIERS [BORDER]]: each held moment of DXVK's run
# (DIR/dxvk) against Wine's own (DIR/wined3d), the BORDER outermost rows and
# columns of the screen left out (none unless given): every pixel but at most
# OUTLIERS (none unless given) within 2 levels in each channel. Prints the
# largest difference, how many pixels differ at all and how many by more.
compare_moments() {
  local what=$1 dir=$2 outliers=${3:-0} border=${4:-0} reference moment ours difference
  local largest differing beyond compared=0
  for reference in "$dir/wined3d"/moment-*.bmp; do
    moment=$(basename "$reference" .bmp)
    ours="$dir/dxvk/$moment.bmp"
    [ -f "$ours" ] || fail "$what: no $moment on DXVK"
    # Each pixel's largest difference of any channel, in 8-bit steps.
    difference=$(mktemp --suffix=.png)
    convert "$ours" "$reference" -compose difference -composite -shave "${border}x$border" \
      -alpha off -separate -evaluate-sequence max -depth 8 "$difference" || fail "cannot compare $moment"
    largest=$(convert "$difference" -format '%[fx:round(maxima * 255)]' info:)
    differing=$(pixels_above "$difference" 0)
    beyond=$(pixels_above "$difference" 2)
    rm -f "$difference"
    echo "$what, ${moment#moment-}: largest difference $largest; $differing pixels differ, $beyond by more than 2 levels"
    [ "$beyond" -le "$outliers" ] || fail "$what: $moment differs by more than 2 levels in $beyond pixels on DXVK"
    compared=$((compared + 1))
  done
  [ "$compared" -eq 9 ] || fail "$what: compared $compared frames, not the 9 held moments"
}

# The held moments at Details 1 and 3, frame by frame against Wine's own.
case_held_moments_match_wined3d() {
  local details dir
  for details in 1 3; do
    fresh_settings Details=$details
    dir="$QM_SHOTS/dxvk/details-$details"
    rm -rf "$dir"
    on_wined3d kept_moments "$dir/wined3d"
    new_dxvk_log
    kept_moments "$dir/dxvk"
    expect_clean_log "Details $details"
    [ "$(grep '^back-buffer' <<<"$moments_out")" = "back-buffer 1280 1024 0" ] ||
      fail "Details $details: $(grep '^back-buffer' <<<"$moments_out")"
    compare_moments "Details $details" "$dir"
  done
}

# With antialiasing chosen the device takes four samples a pixel, as the
# dialog's probe promised, and the held moments look as on Wine's own. Not to
# the pixel: the two place the samples differently, so a few pixels along the
# planet's limb come out apart (30 at most here, of 1.3 million), and DXVK
# covers only some samples of the screen's outermost rows and columns.
case_antialiased_moments_match_wined3d() {
  local dir="$QM_SHOTS/dxvk/antialiased"
  fresh_settings Details=3 UseFSAA=1
  rm -rf "$dir"
  on_wined3d kept_moments "$dir/wined3d"
  new_dxvk_log
  kept_moments "$dir/dxvk"
  expect_clean_log "antialiased"
  [ "$(grep '^back-buffer' <<<"$moments_out")" = "back-buffer 1280 1024 4" ] ||
    fail "antialiased: $(grep '^back-buffer' <<<"$moments_out")"
  compare_moments "antialiased" "$dir" 100 1
}

# Quillmere.exe /s as a user starts it: the scene on the screen through DXVK's
# swap chain at the screen's size, until a key ends the run with exit code 0.
case_full_screen_run_ends_on_a_key() {
  local saver window brightest moved
  fresh_settings Details=3
  new_dxvk_log
  start "$QM_EXE" /s
  saver=$last_pid
  window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no full-screen window appeared"
  sleep 8
  still_running "$saver" "the run on DXVK"
  # The flight starts from a view the clock picks, which may be the night side
  # against the stars: so not how bright the screen is, but that something is
  # lit on it and that it moves.
  shot dxvk-fullscreen-run
  sleep 1
  shot dxvk-fullscreen-run-later
  brightest=$(convert "$QM_SHOTS/dxvk-fullscreen-run.png" -colorspace gray -format '%[fx:round(maxima * 255)]' info:)
  (( brightest >= 64 )) || fail "the screen is black (brightest pixel $brightest) eight seconds into the run"
  # compare prints the count of changed pixels, large ones as 1.2e+06.
  moved=$(compare -metric AE -fuzz 1% "$QM_SHOTS/dxvk-fullscreen-run.png" "$QM_SHOTS/dxvk-fullscreen-run-later.png" null: 2>&1) || true
  moved=$(awk -v n="$moved" 'BEGIN { printf "%d", n }')
  echo "brightest pixel $brightest; $moved pixels changed in a second"
  (( moved >= 1000 )) || fail "the picture stands still: $moved pixels changed in a second"
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key"
  expect_clean_log "the full-screen run"
  expect_in_log '^info: +Device : llvmpipe' "the full-screen run"
  expect_in_log '^info: +Buffer size: +1280x1024$' "the full-screen run"
}

# The dialog asks DXVK whether it can antialias, and it can.
case_dialog_offers_antialiasing() {
  local program dialog
  fresh_settings
  new_dxvk_log
  start "$QM_SCR" /c
  program=$last_pid
  dialog=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "no configuration dialog"
  drive idle "$dialog" || fail "the dialog does not answer"
  [ "$(field "$(drive control "$dialog" $ID_ANTIALIASING)" enabled)" = 1 ] ||
    fail "the antialiasing box is disabled on DXVK"
  drive press "$dialog" $ID_CANCEL
  expect_exit "$program" 10 0 "Cancel"
  expect_clean_log "the dialog"
}

run_case "$1"
