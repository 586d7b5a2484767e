#!/bin/bash
# The music of a full-screen run, heard through ALSA's file plugin: Wine's
# ALSA driver plays into a WAV file that the case then measures.
. "$(dirname "$0")/lib.sh"

VK_A=0x41

# An ALSA configuration of this script's own (through HOME, for the programs
# it starts only): the default device writes what it plays to $capture.
sound_home=$(mktemp -d)
capture=$sound_home/capture.wav
restore_later "rm -rf '$sound_home'"

capture_to_file() {
  cat >"$sound_home/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$capture"
  format "wav"
}
ALSA
}

# No device at all: the default names a card that does not exist.
no_sound_device() {
  cat >"$sound_home/.asoundrc" <<ALSA
pcm.!default {
  type hw
  card 99
}
ctl.!default {
  type hw
  card 99
}
ALSA
}

# wav_level FILE: the RMS of the samples after the 44-byte header, as a
# fraction of full scale (16-bit integer or 32-bit float samples).
wav_level() {
  local format bits
  format=$(od -An -t u2 -j 20 -N 2 "$1" | tr -d ' ')
  bits=$(od -An -t u2 -j 34 -N 2 "$1" | tr -d ' ')
  case "$format/$bits" in
  1/16) od -An -v -t d2 -w2 -j 44 "$1" | awk '{ s += $1 * $1; n++ } END { printf "%.5f\n", n ? sqrt(s / n) / 32768 : 0 }' ;;
  3/32) od -An -v -t f4 -w4 -j 44 "$1" | awk '{ s += $1 * $1; n++ } END { printf "%.5f\n", n ? sqrt(s / n) : 0 }' ;;
  *) echo "unknown format $format/$bits" >&2; return 1 ;;
  esac
}

# The prefix's temporary directory, where the run writes its two files.
temp_dir() {
  wine_run winepath -u "$(wine_run cmd /c echo %TEMP% | tr -d '\r')" | tr -d '\r'
}

# run_modules: the files of the modules of the run's process. Wine lists them
# from that process's loader list, which can come back short while it
# changes: a complete list has d3d9.
run_modules() {
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    modules=$(drive modules "$window")
    grep -qi 'd3d9\.dll$' <<<"$modules" && return
    sleep 0.2
  done
  fail "no complete list of the run's modules: $modules"
}

library_loaded() {
  grep -qi '\\bas[^\\]*\.tmp$' <<<"$modules"
}

# run_with_music PLAYMUSIC VOLUME: a full-screen run with the sound
# configuration in $sound_home. With music, it lasts until the audio library is
# loaded and 4 s more; without, 15 s (well past the loading screen). Leaves
# the run's modules in $modules and what the temporary directory held in
# $during. A run that cannot make its files (QM_NO_LIBRARY set) waits 15 s.
run_with_music() {
  drive reg-clear
  drive reg-set MonitorType 0
  drive reg-set PlayMusic "$1"
  drive reg-set Volume "$2"
  rm -f "$capture"
  HOME=$sound_home start "$QM_EXE" /s
  local saver=$last_pid waited
  window=$(drive find VSaverClass "Quillmere Screensaver" 20000) ||
    fail "no full-screen window appeared (qmdrive find ended with $?; the run has $(kill -0 "$saver" 2>/dev/null && echo "not ")ended)"
  if [ "$1" = 0 ] && [ -z "${QM_NO_LIBRARY:-}" ]; then
    for waited in $(seq 60); do
      still_running "$saver" "the run while its music starts"
      run_modules
      library_loaded && break
      sleep 0.5
    done
    sleep 4
  else
    sleep 15
  fi
  still_running "$saver" "the run before any input"
  run_modules
  during=$(ls "$temp")
  drive find "#32770" - 0 >/dev/null && fail "a message box appeared"
  drive key "$window" $VK_A
  expect_exit "$saver" 10 0 "a key"
}

temp=$(temp_dir)
[ -d "$temp" ] || fail "no temporary directory: $temp"

# Volume 50 is heard; volume 0 is silent. Both runs leave the temporary
# directory as they found it.
case_music_is_heard_at_the_set_volume() {
  capture_to_file
  local before volume level loud
  before=$(ls "$temp")
  for volume in 50 0; do
    run_with_music 0 $volume
    library_loaded || fail "Volume $volume: the audio library was not loaded"
    grep -q '^mus.*\.xm$' <<<"$during" || fail "Volume $volume: no music file during the run"
    [ -s "$capture" ] || fail "Volume $volume: nothing was played"
    level=$(wav_level "$capture") || fail "Volume $volume: cannot read the capture"
    echo "Volume $volume: level $level of full scale"
    [ "$(ls "$temp")" = "$before" ] || fail "Volume $volume: left in the temporary directory: $(comm -13 <(echo "$before") <(ls "$temp"))"
    if [ $volume = 50 ]; then
      loud=$level
      awk -v l="$level" 'BEGIN { exit !(l > 0.003) }' || fail "Volume 50: level $level is no louder than silence"
    else
      awk -v l="$level" -v loud="$loud" 'BEGIN { exit !(l < loud / 20) }' || fail "Volume 0: level $level against $loud at 50"
    fi
  done
}

case_music_off_writes_and_loads_no_library() {
  capture_to_file
  local before
  before=$(ls "$temp")
  run_with_music 1 50
  grep -qi '\.tmp$' <<<"$modules" && fail "a library was loaded from a temporary file"
  [ "$during" = "$before" ] || fail "files were written: $(comm -13 <(echo "$before") <(echo "$during"))"
  [ ! -s "$capture" ] || [ "$(wav_level "$capture")" = 0.00000 ] || fail "something was played"
}

case_without_a_sound_device_the_run_is_silent() {
  no_sound_device
  local before
  before=$(ls "$temp")
  run_with_music 0 50
  library_loaded || fail "the audio library was not loaded"
  [ "$(ls "$temp")" = "$before" ] || fail "left in the temporary directory: $(comm -13 <(echo "$before") <(ls "$temp"))"
}

# use_temp WINDOWS_PATH: the temporary directory (the user's TEMP and TMP) of
# the programs started from now on, until the script ends.
use_temp() {
  local name line
  for name in TEMP TMP; do
    line=$(wine_run reg query 'HKCU\Environment' /v $name | tr -d '\r' | sed -n "s/^ *$name *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p")
    [ -n "$line" ] || fail "no $name in the user's environment"
    restore_later "wine_run reg add 'HKCU\\Environment' /v $name /t ${line%% *} /d '${line#* }' /f >/dev/null 2>&1"
    wine_run reg add 'HKCU\Environment' /v $name /t REG_SZ /d "$1" /f >/dev/null 2>&1 || fail "cannot set $name"
  done
  # cmd's /u writes UTF-16, so a name in any script comes through.
  [ "$(wine_run cmd /u /c echo %TEMP% | iconv -f UTF-16LE -t UTF-8 | tr -d '\r\n')" = "$1" ] ||
    fail "TEMP is not $1 for a new program"
}

# A temporary directory the run cannot use: the run goes on without music, a
# key ends it as always, and no file of the run is left.
run_without_a_usable_temp() {
  local before
  before=$(ls -A "$temp" 2>/dev/null)
  QM_NO_LIBRARY=1 run_with_music 0 50
  library_loaded && fail "a library was loaded"
  [ "$(ls -A "$temp" 2>/dev/null)" = "$before" ] || fail "left in the temporary directory: $(ls -A "$temp")"
}

case_read_only_temp_leaves_the_run_silent() {
  temp="$QM_WINEPREFIX/drive_c/qm-read-only-temp"
  mkdir -p "$temp"
  chattr +i "$temp" || fail "cannot make $temp read-only"
  restore_later "chattr -i '$temp'; rmdir '$temp'"
  use_temp 'C:\qm-read-only-temp'
  run_without_a_usable_temp
}

case_missing_temp_leaves_the_run_silent() {
  temp="$QM_WINEPREFIX/drive_c/qm-missing-temp"
  rm -rf "$temp"
  use_temp 'C:\qm-missing-temp'
  run_without_a_usable_temp
}

# 1 MB: the library (about 700 KB) fits, the module after it does not, so the
# library was written and loaded and must go again.
case_full_temp_leaves_the_run_silent() {
  temp="$QM_WINEPREFIX/drive_c/qm-full-temp"
  mkdir -p "$temp"
  mount -t tmpfs -o size=1m qm-full-temp "$temp" || fail "cannot mount a small file system"
  restore_later "umount '$temp'; rmdir '$temp'"
  use_temp 'C:\qm-full-temp'
  run_without_a_usable_temp
}

# 245 characters: no file name fits after it in a path.
case_over_long_temp_leaves_the_run_silent() {
  local windows='C:' part
  temp="$QM_WINEPREFIX/drive_c"
  while [ ${#windows} -lt 190 ]; do
    part=qm-long-temp-$(printf '%0*d' 30 ${#windows})
    windows="$windows\\$part"
    temp="$temp/$part"
  done
  part=$(printf 'x%.0s' $(seq $((244 - ${#windows}))))
  windows="$windows\\$part"
  temp="$temp/$part"
  [ ${#windows} = 245 ] || fail "the path is ${#windows} characters long"
  mkdir -p "$temp"
  restore_later "rm -rf '$QM_WINEPREFIX/drive_c/qm-long-temp-'*"
  use_temp "$windows"
  run_without_a_usable_temp
}

# A user name outside the ANSI code page: the music plays from there, and
# both files go at the end.
case_temp_named_in_another_script_plays_the_music() {
  temp="$QM_WINEPREFIX/drive_c/Дмитрий Ωμέγα"
  mkdir -p "$temp"
  restore_later "rm -rf '$temp'"
  use_temp "C:\\Дмитрий Ωμέγα"
  capture_to_file
  run_with_music 0 50
  library_loaded || fail "the audio library was not loaded"
  grep -q '^mus.*\.xm$' <<<"$during" || fail "no music file during the run"
  awk -v l="$(wav_level "$capture")" 'BEGIN { exit !(l > 0.003) }' || fail "nothing was heard"
  [ -z "$(ls -A "$temp")" ] || fail "left in the temporary directory: $(ls -A "$temp")"
}

# start_music_run: a full-screen run with music at volume 0, until both of its
# files are made; leaves $saver, $window and $modules.
start_music_run() {
  drive reg-clear
  drive reg-set MonitorType 0
  drive reg-set PlayMusic 0
  drive reg-set Volume 0
  HOME=$sound_home start "$QM_EXE" /s
  saver=$last_pid
  window=$(drive find VSaverClass "Quillmere Screensaver" 20000) || fail "no full-screen window appeared"
  local waited
  for waited in $(seq 60); do
    run_modules
    library_loaded && ls "$temp" | grep -q '^mus.*\.xm$' && return
    sleep 0.5
  done
  fail "the run made no music files"
}

# hold_open FILE: a program of ours keeps FILE open until the script ends.
hold_open() {
  local out i
  out=$(mktemp)
  # Started directly, not through a function, so that cleanup ends the program itself.
  "$QM_WINE_RUN" "$QM_WINEPREFIX" "$QM_DRIVE" hold "$(windows_path "$1")" >"$out" 2>/dev/null &
  started_pids="$started_pids $!"
  for i in $(seq 100); do
    grep -q held "$out" && break
    sleep 0.1
  done
  grep -q held "$out" || fail "cannot hold $1 open"
  rm -f "$out"
}

# A killed run leaves its two files; the next run removes them and a part of
# one, and nothing else: not another program's file under one of our names,
# nor our content under another name, nor a file of ours held open.
case_files_a_killed_run_left_go_with_the_next_run() {
  capture_to_file
  local before left library music kept file
  before=$(ls "$temp")
  start_music_run
  drive kill "$window"
  await_exit "$saver" 10
  left=$(comm -13 <(echo "$before") <(ls "$temp"))
  library=$(grep '^bas.*\.tmp$' <<<"$left")
  music=$(grep '^mus.*\.xm$' <<<"$left")
  [ -n "$library" ] && [ -n "$music" ] || fail "the killed run left: $left"
  restore_later "cd '$temp' && rm -f mus0000BEEF.xm bas0000FACE.tmp basBEEF.tmp bas0000beef.tmp mus0000BEE.xm mus0000FACE.xm bas0000CAFE.tmp"

  head -c 1000 "$temp/$music" >"$temp/mus0000BEEF.xm"
  head -c 5000 /dev/urandom >"$temp/bas0000FACE.tmp"
  cp "$temp/$library" "$temp/basBEEF.tmp"
  cp "$temp/$library" "$temp/bas0000beef.tmp"
  cp "$temp/$music" "$temp/mus0000BEE.xm"
  { cat "$temp/$music"; echo more; } >"$temp/mus0000FACE.xm"
  cp "$temp/$library" "$temp/bas0000CAFE.tmp"
  hold_open "$temp/bas0000CAFE.tmp"
  kept="bas0000FACE.tmp basBEEF.tmp bas0000beef.tmp mus0000BEE.xm mus0000FACE.xm bas0000CAFE.tmp"
  local sums
  sums=$(cd "$temp" && md5sum $kept)

  run_with_music 0 0
  for file in "$library" "$music" mus0000BEEF.xm; do
    [ ! -e "$temp/$file" ] || fail "$file is still there"
  done
  (cd "$temp" && md5sum -c --quiet <<<"$sums") || fail "a file that is not a leftover of ours changed or went"
}

# The session ends during a run: the run ends before its process is ended,
# and takes its files with it.
case_end_of_session_ends_the_run_and_removes_its_files() {
  capture_to_file
  local before
  before=$(ls "$temp")
  start_music_run
  drive endsession "$window"
  await_exit "$saver" 10
  [ "$exit_status" != timeout ] || fail "the run's process is still there 10 s after the session ended"
  [ "$(ls "$temp")" = "$before" ] || fail "left in the temporary directory: $(comm -13 <(echo "$before") <(ls "$temp"))"
}

# Volume 500 is as loud as 100, -5 as silent as 0.
case_volume_outside_0_to_100_is_held_at_the_ends() {
  capture_to_file
  local volume level full
  for volume in 100 500 -5; do
    run_with_music 0 $volume
    level=$(wav_level "$capture") || fail "Volume $volume: cannot read the capture"
    echo "Volume $volume: level $level of full scale"
    case $volume in
    100) full=$level ;;
    500) awk -v l="$level" -v f="$full" 'BEGIN { exit !(l > f * 0.8 && l < f * 1.25) }' || fail "Volume 500: level $level against $full at 100" ;;
    -5) awk -v l="$level" -v f="$full" 'BEGIN { exit !(l < f / 20) }' || fail "Volume -5: level $level against $full at 100" ;;
    esac
  done
}

run_case "$1"
