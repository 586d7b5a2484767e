#!/bin/bash
# The full-screen run of Quillmere.exe: its window, what ends it and what does not.
. "$(dirname "$0")/lib.sh"

VK_A=0x41
VK_F4=0x73
SC_CLOSE=0xF060
SC_SCREENSAVE=0xF140
SC_NEXTWINDOW=0xF040
PBT_APMSUSPEND=4
PBT_APMPOWERSTATUSCHANGE=10

# start_run: a full-screen run with the current settings; leaves $saver (Linux
# process) and $window (its main window).
start_run() {
  start "$QM_EXE" /s
  saver=$last_pid
  window=$(drive find VSaverClass "Quillmere Screensaver" 10000) || fail "no full-screen window appeared"
}

fresh_settings() {
  drive reg-clear
  drive reg-set MonitorType 0
}

case_window_fills_the_screen() {
  fresh_settings
  start_run
  local info
  info=$(drive info "$window")
  [ "$(field "$info" rect)" = "0 0 1280 1024" ] || fail "rect: $(field "$info" rect)"
  [ "$(field "$info" title)" = "Quillmere Screensaver" ] || fail "title"
  local style exstyle
  style=$(field "$info" style)
  exstyle=$(field "$info" exstyle)
  (( (style & 0x80000000) && (style & 0x10000000) )) || fail "style $style is not a visible popup"
  (( (style & 0x00C00000) == 0 )) || fail "style $style has a caption"
  (( exstyle & 0x8 )) || fail "exstyle $exstyle is not topmost"
  [ "$(field "$info" owner)" = 0 ] || fail "the window has an owner"
  [ "$(drive cursor)" = hidden ] || fail "the cursor is shown during the run"
  shot fullscreen-run
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key"
}

# in_virtual_desktop: until the script ends, the renderer and qmdrive run in a
# Wine virtual desktop of 1280 x 1024, which can switch to the usual smaller
# sizes (this X screen offers only its own).
in_virtual_desktop() {
  local app
  wine_run reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Quillmere /d 1280x1024 /f >/dev/null 2>&1 ||
    fail "cannot describe the virtual desktop"
  restore_later "wine_run reg delete 'HKCU\Software\Wine\Explorer\Desktops' /v Quillmere /f >/dev/null 2>&1"
  for app in Quillmere.exe qmdrive.exe; do
    wine_run reg add "HKCU\Software\Wine\AppDefaults\\$app\Explorer" /v Desktop /d Quillmere /f >/dev/null 2>&1 ||
      fail "cannot put $app into the virtual desktop"
    restore_later "wine_run reg delete 'HKCU\Software\Wine\AppDefaults\\$app\Explorer' /f >/dev/null 2>&1"
  done
}

# error_box_text: the text of the renderer's error box, if one is open.
error_box_text() {
  local box
  box=$(drive find "#32770" "Quillmere Screensaver Error") && drive texts "$box" | tr '\n' ' '
}

case_chosen_resolution_sizes_the_window() {
  in_virtual_desktop
  fresh_settings
  drive reg-set ChangeResolution 1
  drive reg-set Resolution 2
  start_run
  [ "$(field "$(drive info "$window")" rect)" = "0 0 1024 768" ] || fail "not 1024 x 768"
  sleep 3
  [ -z "$(error_box_text)" ] || fail "an error box: $(error_box_text)"
  still_running "$saver" "1024 x 768 chosen"
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key"
}

# A chosen size that the display cannot switch to (this screen is 1280 x 1024):
# the run goes on at the desktop's size, and no message about the video driver.
case_unavailable_resolution_runs_at_the_desktop_size() {
  fresh_settings
  drive reg-set ChangeResolution 1
  drive reg-set Resolution 4
  start_run
  sleep 5
  [ -z "$(error_box_text)" ] || fail "an error box: $(error_box_text)"
  still_running "$saver" "1600 x 1200 chosen"
  [ "$(field "$(drive info "$window")" rect)" = "0 0 1280 1024" ] || fail "rect $(field "$(drive info "$window")" rect)"
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key"
}

case_input_ends_the_run() {
  local input
  for input in "key $VK_A" "click left" "click right" "power $PBT_APMSUSPEND"; do
    fresh_settings
    start_run
    # shellcheck disable=SC2086
    drive ${input%% *} "$window" ${input#* }
    expect_exit "$saver" 10 0 "$input"
    drive gone VSaverClass "Quillmere Screensaver" 5000 || fail "$input: the window stayed"
  done
}

case_other_input_does_nothing() {
  fresh_settings
  start_run
  drive click "$window" middle
  drive altkey "$window" $VK_F4
  drive syscommand "$window" $SC_CLOSE
  drive syscommand "$window" $SC_SCREENSAVE
  drive syscommand "$window" $SC_NEXTWINDOW
  drive close "$window"
  drive power "$window" $PBT_APMPOWERSTATUSCHANGE
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    drive move "$window" $((i * 10)) $((i * 7))
  done
  sleep 1
  still_running "$saver" "middle click, Alt+F4, system commands, close, power status or mouse moves"
  drive find VSaverClass "Quillmere Screensaver" >/dev/null || fail "the window went away"
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key after the ignored input"
}

case_sixth_new_mouse_position_ends_the_run() {
  fresh_settings
  drive reg-set ExitOnMouse 1
  start_run
  local i
  for i in 1 2 3 4 5; do
    drive move "$window" $((i * 10)) 20
    drive move "$window" $((i * 10)) 20 # the same position again does not count
  done
  sleep 1
  still_running "$saver" "five new mouse positions"
  drive move "$window" 60 20
  expect_exit "$saver" 10 0 "the sixth new mouse position"
}

case_second_start_brings_the_first_forward() {
  fresh_settings
  start_run
  local first=$saver
  start "$QM_EXE" /s
  expect_exit "$last_pid" 10 0 "a second /s"
  start "$QM_EXE" /c
  expect_exit "$last_pid" 10 0 "a /c during the run"
  still_running "$first" "the first run after a second start"
  drive key "$window" $VK_A
  expect_exit "$first" 10 0 "a key"
}

case_two_starts_at_once_open_one_run() {
  fresh_settings
  start "$QM_EXE" /s
  local first=$last_pid
  start "$QM_EXE" /s
  # Neither window exists when both start: one of them still has to give way.
  expect_one_run "$first" "$last_pid"
}

# A window of another program comes up over the run (opened after the run's
# window, or a dialog that was open before it): the run takes the foreground,
# so a key typed on the keyboard ends it.
case_run_keeps_the_foreground() {
  local order dialog program
  for order in dialog-before other-window-later; do
    fresh_settings
    if [ "$order" = dialog-before ]; then
      start "$QM_SCR" /c
      program=$last_pid
      dialog=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "no configuration dialog"
      drive idle "$dialog" || fail "the dialog does not answer"
      [ "$(drive foreground)" = "$dialog" ] || fail "the dialog is not in front before the run"
    fi
    start_run
    if [ "$order" = other-window-later ]; then
      open_parent 200 100 "Another program"
      program=$parent_pid
    fi
    await_foreground "$window" 5 || fail "$order: the run is not in front"
    drive type $VK_A
    expect_exit "$saver" 10 0 "$order: a key typed during the run"
    if [ "$order" = dialog-before ]; then
      drive press "$dialog" 1009
    else
      drive close "$parent"
    fi
    expect_exit "$program" 10 0 "$order: the other window closed"
  done
}

case_first_start_detects_the_monitor_type() {
  drive reg-clear
  start "$QM_EXE" /a
  expect_exit "$last_pid" 10 0 "/a"
  local type
  type=$(drive reg-get MonitorType) || fail "no MonitorType after the first start"
  [[ "$type" =~ ^[0-3]$ ]] || fail "MonitorType '$type'"

  drive reg-set MonitorType 10
  start "$QM_EXE" /a
  expect_exit "$last_pid" 10 0 "/a"
  type=$(drive reg-get MonitorType)
  [[ "$type" =~ ^[0-3]$ ]] || fail "10 was not detected again: '$type'"

  # A stored class is kept: no detection.
  drive reg-set MonitorType 3
  start "$QM_EXE" /a
  expect_exit "$last_pid" 10 0 "/a"
  [ "$(drive reg-get MonitorType)" = 3 ] || fail "a stored class changed"
}

case_change_password_and_test_end_at_once() {
  fresh_settings
  local mode
  for mode in /a /t; do
    start "$QM_EXE" $mode
    expect_exit "$last_pid" 10 0 "$mode"
  done
  drive gone VSaverClass3 - 2000 || fail "the test window outlived its run"
}

case_without_direct3d_asks_about_directx() {
  fresh_settings
  local mode
  for mode in /s /c; do
    QM_DLLOVERRIDES="d3d9=" start "$QM_EXE" $mode
    local saver=$last_pid box
    box=$(drive find "#32770" "Quillmere Screensaver Error" 10000) || fail "$mode: no question"
    drive texts "$box" | grep -qx "Quillmere Screensaver requires DirectX 9.0 or later. Download latest version of DirectX?" ||
      fail "$mode: the question reads: $(drive texts "$box")"
    [ "$mode" = /s ] && shot directx-question
    drive find VSaverClass "Quillmere Screensaver" >/dev/null && fail "$mode: a window opened without Direct3D"
    drive key "$box" 0x4E # N: No
    expect_exit "$saver" 10 0 "$mode after answering No"
  done
}

# The scene renders at every detail level until a key ends it; then the cursor
# is back and the window goes within the 250 ms wait plus well under a second.
# Xvfb runs no window manager, and Wine would wait two seconds for one to
# withdraw each full-screen window it hides: for this case it manages none.
case_scene_runs_at_every_detail_level() {
  local x11='HKCU\Software\Wine\X11 Driver' details took
  wine_run reg add "$x11" /v Managed /d N /f >/dev/null 2>&1 || fail "cannot switch off window management"
  restore_later "wine_run reg delete '$x11' /v Managed /f >/dev/null 2>&1"
  for details in 1 2 3; do
    fresh_settings
    drive reg-set Details $details
    start_run
    sleep 6
    kill -0 "$saver" 2>/dev/null || fail "Details $details: the run ended by itself"
    drive find VSaverClass "Quillmere Screensaver" >/dev/null || fail "Details $details: the window went"
    shot "scene-details-$details"
    took=$(drive keyuntilgone "$window" $VK_A 5000) || fail "Details $details: the window stayed"
    (( took < 1000 )) || fail "Details $details: the window went $took ms after the key"
    expect_exit "$saver" 10 0 "Details $details: a key"
    [ "$(drive cursor)" = shown ] || fail "Details $details: the cursor stayed hidden"
  done
}

# Frames with the planet's limb where neighbouring pixels' texture coordinates
# run far apart take no longer than the rest: a frame of seconds would keep the
# run from taking the key that ends it.
case_frames_at_the_limb_take_no_longer() {
  local details out longest
  for details in 1 3; do
    fresh_settings
    drive reg-set Details $details
    out=$(wine_run "$QM_LIMB_FRAMES" /s 2>/dev/null | tr -d '\r') || fail "Details $details: the run failed"
    longest=$(awk '$1 == "longest-frame" { print $2 }' <<<"$out")
    [ -n "$longest" ] || fail "Details $details: no frame times"
    echo "Details $details: longest frame $longest ms"
    (( longest < 500 )) || fail "Details $details: a frame at the limb took $longest ms"
  done
}

# The running scene held at chosen moments (the planet close, half way and far;
# the sun clear, at the limb, far behind, behind the camera) at Details 1 and 3:
# the day side is bright and the night side dark; the sun a small white disc with rays when
# clear and hidden behind the planet; few bright stars among many faint ones. The pictures
# are kept.
case_scene_moments_at_details_1_and_3() {
  local details out light
  for details in 1 3; do
    fresh_settings
    drive reg-set Details $details
    mkdir -p "$QM_SHOTS/details-$details"
    out=$(QM_SHOTS=$(windows_path "$QM_SHOTS/details-$details") wine_run "$QM_MOMENTS" /s 2>/dev/null | tr -d '\r') ||
      fail "Details $details: the run failed"
    echo "Details $details:"; grep '^moment' <<<"$out"
    for moment in close-sun-far-behind close-sun-behind-the-camera middle-sun-clear middle-sun-at-the-limb \
                  middle-sun-far-behind far-sun-clear far-sun-at-the-limb far-sun-far-behind far-sun-behind-the-camera; do
      read -r light <<<"$(awk -v m="$moment" '$1 == "moment" && $2 == m { print $3 }' <<<"$out")"
      [ -n "$light" ] || fail "Details $details: no picture of $moment"
      eval "light_${moment//-/_}=${light%.*}"
    done
    # The day side fills much of the view close in, and the night side is dark but not black.
    (( light_close_sun_behind_the_camera > 40 )) || fail "Details $details: the lit planet close in is dim"
    (( light_far_sun_behind_the_camera > 8 )) || fail "Details $details: the lit planet far out is dim"
    (( light_close_sun_far_behind < light_close_sun_behind_the_camera / 4 )) ||
      fail "Details $details: the night side close in is as bright as the day side"
    check_moment_looks "$details"
  done
}

# What a viewer sees in the kept frames, from the frame figures tool: the sun
# a small white disc with rays that shows when clear and hides behind the
# planet, a sky of few bright stars among many faint ones, and the pictures
# of the planet no brighter than the scene close in.
check_moment_looks() {
  local details=$1 figures radius rays40 rays80 glare n200 n50 peak10 half10 close picture luma
  figures=$("$QM_FRAME_FIGURES" "$QM_SHOTS/details-$details" "$QM_GENERATED/loading_picture.jpg" \
            "$QM_GENERATED/bitmap_110.bmp" "$QM_GENERATED/preview.bmp") || fail "Details $details: no frame figures"
  echo "$figures"
  sun() { awk -v m="$1" '$2 == "sun" && $3 == m { print $4, $5, $6, $8 }' <<<"$figures"; }
  # Half way the sun's sprites are drawn larger by a sixth.
  for limit in middle-sun-clear:30 far-sun-clear:25; do
    read -r radius rays40 rays80 glare <<<"$(sun ${limit%:*})"
    awk -v r="$radius" -v most="${limit#*:}" 'BEGIN { exit !(r >= 4 && r <= most) }' ||
      fail "Details $details, ${limit%:*}: the sun's white disc has a radius of $radius pixels"
    (( ${rays80%.*} >= 15 )) || fail "Details $details, ${limit%:*}: no rays show beside the sun ($rays80)"
  done
  read -r radius rays40 rays80 glare <<<"$(sun far-sun-clear)"
  awk -v g="$glare" 'BEGIN { exit !(g <= 3) }' || fail "Details $details: the clear sun far out glares over $glare per mille"
  for moment in middle-sun-far-behind far-sun-far-behind; do
    read -r radius rays40 rays80 glare <<<"$(sun $moment)"
    awk -v r="$radius" 'BEGIN { exit !(r < 3) }' || fail "Details $details, $moment: the sun shows through the planet"
  done
  read -r n200 n50 peak10 half10 <<<"$(awk '$2 == "stars" { print $4, $5, $6, $7 }' <<<"$figures")"
  # The faint stars are averaged away where the sky map is loaded at half its width.
  (( n200 <= 60 && (details == 1 || n50 >= 10 * n200) )) ||
    fail "Details $details: $n200 stars at 200 or more and $n50 at 50 or more"
  (( peak10 >= 200 && half10 <= 12 )) ||
    fail "Details $details: the ten brightest stars reach only $peak10, or spread over $half10 pixels"
  close=$(awk '$2 == "lit-surface" && $3 == "close-sun-behind-the-camera" { print $7 }' <<<"$figures")
  while read -r picture luma; do
    awk -v p="$luma" -v c="$close" 'BEGIN { exit !(p >= 0.85 * c && p <= 1.15 * c) }' ||
      fail "Details $details: $picture shows the planet at luma $luma, the scene close in at $close"
  done < <(awk '$2 == "lit-surface" && $3 != "close-sun-behind-the-camera" { print $3, $7 }' <<<"$figures")
}

# Hardware below Pixel Shader 2.0 (Wine told to offer shader model 1): the
# warning, the FAQ page, the end of the process.
case_pixel_shader_below_2_warns_and_opens_the_faq() {
  local key='HKCU\Software\Wine\Direct3D' box
  wine_run reg add "$key" /v MaxShaderModelPS /t REG_DWORD /d 1 /f >/dev/null 2>&1 || fail "cannot limit shaders"
  record_opened_addresses
  restore_later "wine_run reg delete '$key' /v MaxShaderModelPS /f >/dev/null 2>&1"
  fresh_settings
  start "$QM_EXE" /s
  saver=$last_pid
  box=$(drive find "#32770" "Warning" 20000) || fail "no warning"
  drive texts "$box" | grep -qx "Screensaver requires videocard with Pixel Shader v2.0 support and will not work on this computer " ||
    fail "the warning reads: $(drive texts "$box")"
  local fullscreen
  fullscreen=$(drive find VSaverClass "Quillmere Screensaver" 0) &&
    (( $(field "$(drive info "$fullscreen")" style) & 0x10000000 )) && fail "the full-screen window is still shown"
  [ "$(drive cursor)" = shown ] || fail "the cursor is hidden behind the warning"
  drive press "$box" 1 # OK
  expect_opened "$(configured_address faqUrl)" "the warning"
  expect_exit "$saver" 10 0 "after the warning"
}

run_case "$1"
