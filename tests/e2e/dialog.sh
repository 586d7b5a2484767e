#!/bin/bash
# The configuration dialog, driven through its controls as a user would: what
# it shows for the stored settings, what OK stores, and that every other way
# out stores nothing.
. "$(dirname "$0")/lib.sh"

ID_HOME_PAGE=1000
ID_RESOLUTION=1004
ID_DESKTOP=1005
ID_OK=1007
ID_CANCEL=1009
ID_PLAY_MUSIC=1015
ID_DETAIL=1027
ID_VOLUME=1035
ID_EXIT_ON_MOUSE=1036
ID_ANTIALIASING=1051
ID_PICTURE=1045
VK_ESCAPE=0x1B

written_by_ok="Resolution ChangeResolution PlayMusic ExitOnMouse UseFSAA Volume Details"

english_texts="OK
Cancel
Home Page
Use desktop settings
Exit on mouse move
Play music
Settings
Resolution
Music
Volume:
min
max
Graphics Detail
Low
High
Medium
Fullscreen antialiasing"

russian_texts="OK
Cancel
Сайт
Текущие настройки
Выход по движению мыши
Проигрывать музыку
Настройки
Разрешение экрана
Музыка
Громкость:
тихо
громко
Детализация
низкая
высокая
средняя
Сглаживание"

fresh_settings() {
  drive reg-clear
  drive reg-set MonitorType 0
}

# open_dialog [PROGRAM]: PROGRAM (Quillmere.scr unless given) with /c; leaves
# $program (its Linux process) and $dialog.
open_dialog() {
  start "${1:-$QM_SCR}" /c
  program=$last_pid
  dialog=$(drive find "#32770" "Quillmere v1.7" 10000) || fail "no configuration dialog"
  drive idle "$dialog" || fail "the dialog does not answer"
}

# state ID NAME: one line of a control's description, without its name.
state() {
  local description
  description=$(drive control "$dialog" "$1") || fail "control $1: qmdrive could not read it (exit $?)"
  field "$description" "$2"
}

# expect_state ID NAME VALUE WHAT
expect_state() {
  local actual
  actual=$(state "$1" "$2")
  [ "$actual" = "$3" ] || fail "$4: $2 is '$actual', expected '$3'"
}

press() {
  drive press "$dialog" "$1" || fail "cannot press control $1"
}

# close_dialog ID WHAT: presses a button that ends the dialog, and the program ends.
close_dialog() {
  press "$1"
  expect_exit "$program" 10 0 "$2"
}

# expect_settings NAME=VALUE...
expect_settings() {
  local pair value
  for pair in "$@"; do
    value=$(drive reg-get "${pair%%=*}") || fail "${pair%%=*} was not stored"
    [ "$value" = "${pair#*=}" ] || fail "${pair%%=*} is '$value', expected '${pair#*=}'"
  done
}

# expect_nothing_stored WHAT
expect_nothing_stored() {
  local name
  for name in $written_by_ok; do
    ! drive reg-get "$name" >/dev/null || fail "$1 stored $name"
  done
}

# expect_texts EXPECTED WHAT: the dialog's texts, in template order (other
# lines, such as the list's current entry, are left out).
expect_texts() {
  local shown
  shown=$(drive texts "$dialog" | grep -Fx -- "$1")
  [ "$shown" = "$1" ] || fail "$2: the dialog shows
$(drive texts "$dialog")"
}

case_defaults_shown_and_stored_by_ok() {
  local program_file
  for program_file in "$QM_SCR" "$QM_EXE"; do
    fresh_settings
    open_dialog "$program_file"
    expect_texts "$english_texts" "English texts"
    expect_state $ID_RESOLUTION items "640x480 800x600 1024x768 1280x1024 1600x1200" "resolution list"
    expect_state $ID_RESOLUTION selection 0 "resolution list"
    expect_state $ID_RESOLUTION enabled 0 "resolution list"
    expect_state $ID_DESKTOP checked 1 "Use desktop settings"
    expect_state $ID_EXIT_ON_MOUSE checked 0 "Exit on mouse move"
    expect_state $ID_ANTIALIASING checked 0 "Fullscreen antialiasing"
    # The display here offers 4-sample antialiasing.
    expect_state $ID_ANTIALIASING enabled 1 "Fullscreen antialiasing"
    expect_state $ID_PLAY_MUSIC checked 1 "Play music"
    expect_state $ID_VOLUME range "0 100" "volume slider"
    expect_state $ID_VOLUME position 50 "volume slider"
    expect_state $ID_DETAIL range "1 3" "detail slider"
    expect_state $ID_DETAIL position 1 "detail slider"
    [ "$program_file" = "$QM_SCR" ] && shot dialog-english
    close_dialog $ID_OK "OK"
    expect_settings Resolution=0 ChangeResolution=0 PlayMusic=0 ExitOnMouse=0 UseFSAA=0 Volume=50 Details=1
  done
}

case_changed_controls_are_stored_and_shown_again() {
  fresh_settings
  open_dialog
  press $ID_DESKTOP
  drive select "$dialog" $ID_RESOLUTION 3
  press $ID_EXIT_ON_MOUSE
  press $ID_ANTIALIASING
  press $ID_PLAY_MUSIC
  drive slide "$dialog" $ID_VOLUME 70
  drive slide "$dialog" $ID_DETAIL 3
  close_dialog $ID_OK "OK"
  expect_settings Resolution=3 ChangeResolution=1 PlayMusic=1 ExitOnMouse=1 UseFSAA=1 Volume=70 Details=3

  open_dialog
  expect_state $ID_RESOLUTION selection 3 "stored resolution"
  expect_state $ID_RESOLUTION enabled 1 "list with a chosen size"
  expect_state $ID_DESKTOP checked 0 "ChangeResolution 1"
  expect_state $ID_EXIT_ON_MOUSE checked 1 "ExitOnMouse 1"
  expect_state $ID_ANTIALIASING checked 1 "UseFSAA 1"
  expect_state $ID_PLAY_MUSIC checked 0 "PlayMusic 1"
  expect_state $ID_VOLUME position 70 "Volume 70"
  expect_state $ID_DETAIL position 3 "Details 3"
  close_dialog $ID_CANCEL "Cancel"
}

case_desktop_box_enables_and_disables_the_list() {
  fresh_settings
  open_dialog
  press $ID_DESKTOP
  expect_state $ID_DESKTOP checked 0 "first click"
  expect_state $ID_RESOLUTION enabled 1 "list after clearing Use desktop settings"
  press $ID_DESKTOP
  expect_state $ID_RESOLUTION enabled 0 "list after checking Use desktop settings again"
  close_dialog $ID_CANCEL "Cancel"
}

case_play_music_box_decides_what_is_stored() {
  # stored "PlayMusic" (- = none), box shown, clicks, stored by OK
  local row stored shown clicks expected i
  while read -r stored shown clicks expected; do
    row="PlayMusic $stored, $clicks clicks"
    fresh_settings
    [ "$stored" = - ] || drive reg-set PlayMusic "$stored"
    open_dialog
    expect_state $ID_PLAY_MUSIC checked "$shown" "$row"
    for ((i = 0; i < clicks; i++)); do press $ID_PLAY_MUSIC; done
    close_dialog $ID_OK "$row: OK"
    expect_settings PlayMusic="$expected"
  done <<'ROWS'
- 1 1 1
- 1 2 0
1 0 0 1
1 0 1 0
5 0 0 5
5 0 1 0
ROWS
}

case_out_of_range_settings_are_shown_at_the_ends() {
  fresh_settings
  drive reg-set Resolution 9
  drive reg-set Volume 250
  drive reg-set Details 9
  open_dialog
  expect_state $ID_RESOLUTION selection -1 "Resolution 9"
  expect_state $ID_VOLUME position 100 "Volume 250"
  expect_state $ID_DETAIL position 3 "Details 9"
  close_dialog $ID_OK "OK"
  expect_settings Resolution=-1 Volume=100 Details=3
}

case_cancel_escape_and_close_store_nothing() {
  local way verb argument
  for way in "press $ID_CANCEL" "key $VK_ESCAPE" "close"; do
    fresh_settings
    open_dialog
    press $ID_DESKTOP
    drive slide "$dialog" $ID_VOLUME 80
    read -r verb argument <<<"$way"
    # shellcheck disable=SC2086
    drive $verb "$dialog" $argument || fail "$way was not delivered"
    expect_exit "$program" 10 0 "$way"
    expect_nothing_stored "$way"
  done
}

# The address the dialog should open, as the programs are built with it.
case_home_page_opens_the_page_in_the_dialogs_language() {
  record_opened_addresses
  local language locale address
  for language in English Russian; do
    locale=
    [ "$language" = Russian ] && locale=ru_RU.UTF-8
    address=$(configured_address "homePageUrl$language")
    [ -n "$address" ] || fail "no $language home page address"
    : >"$opened"
    fresh_settings
    QM_LOCALE=$locale open_dialog
    press $ID_DESKTOP
    close_dialog $ID_HOME_PAGE "$language Home Page"
    expect_opened "$address" "$language Home Page"
    expect_nothing_stored "$language Home Page"
  done
}

# The exact size (template size in pixels, less 130) is checked in process,
# where dialog units can be converted; here the place on the screen.
case_placed_130_pixels_short_above_the_centre() {
  fresh_settings
  open_dialog
  local x y width height screen_width screen_height
  read -r x y width height <<<"$(field "$(drive info "$dialog")" rect)"
  read -r _ _ screen_width screen_height <<<"$(drive displays | head -n 1)"
  # Centred by the full height, then cut: it sits 65 pixels above the centre.
  [ "$x" = $(((screen_width - width) / 2)) ] || fail "x $x for width $width on $screen_width"
  [ "$y" = $(((screen_height - (height + 130)) / 2)) ] || fail "y $y for height $height + 130 on $screen_height"
  close_dialog $ID_CANCEL "Cancel"
}

# pixels_apart A B LEVELS: how many pixels of two pictures of one size differ
# by more than LEVELS in some channel.
pixels_apart() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -threshold "$(awk -v l="$3" 'BEGIN { print (l + 0.5) / 2.55 }')%" -format '%[fx:round(mean * w * h)]' info:
}

# The picture shows bitmap 110 pixel for pixel, in both programs: the control's
# client area is the bitmap's size, so nothing squeezes it.
case_picture_shows_bitmap_110_as_it_is() {
  local program_file grabbed size apart
  mkdir -p "$QM_SHOTS"
  for program_file in "$QM_SCR" "$QM_EXE"; do
    fresh_settings
    open_dialog "$program_file"
    grabbed="$QM_SHOTS/dialog-picture-$(basename "$program_file" .exe).bmp"
    drive grab "$dialog" $ID_PICTURE "$(windows_path "$grabbed")" || fail "cannot grab the dialog's picture"
    size=$(identify -format '%wx%h' "$grabbed")
    [ "$size" = 240x160 ] || fail "$(basename "$program_file"): the picture shows $size pixels, bitmap 110 has 240x160"
    apart=$(pixels_apart "$grabbed" "$QM_GENERATED/bitmap_110.bmp" 24)
    echo "$(basename "$program_file"): $apart of 38400 pixels differ from bitmap 110 by more than 24 levels"
    [ "$apart" = 0 ] || fail "$(basename "$program_file"): the picture is not bitmap 110 as it is"
    close_dialog $ID_CANCEL "Cancel"
  done
}

case_russian_dialog_under_a_russian_system() {
  local program_file
  for program_file in "$QM_SCR" "$QM_EXE"; do
    fresh_settings
    QM_LOCALE=ru_RU.UTF-8 open_dialog "$program_file"
    expect_texts "$russian_texts" "Russian texts"
    ! drive texts "$dialog" | grep -Fxq "Home Page" || fail "English texts in the Russian dialog"
    [ "$program_file" = "$QM_SCR" ] && shot dialog-russian
    close_dialog $ID_OK "OK"
    expect_settings Resolution=0 ChangeResolution=0 PlayMusic=0 ExitOnMouse=0 UseFSAA=0 Volume=50 Details=1
  done
}

run_case "$1"
