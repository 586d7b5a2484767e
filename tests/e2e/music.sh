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
# $during.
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
  if [ "$1" = 0 ]; then
    for waited in $(seq 60); do
      run_modules
      library_loaded && break
      sleep 0.5
    done
    sleep 4
  else
    sleep 15
  fi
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

run_case "$1"
