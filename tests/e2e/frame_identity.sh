#!/bin/bash
# The held moments' frames of this build against those of the reference build
# (QM_REFERENCE_MOMENTS: its held-moment program, made by the test tree from
# the commit tests/e2e/CMakeLists.txt names, with this build's assets): what a
# viewer sees must not have changed by more than one grey level in any channel
# of any pixel, at Details 1 and 3.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

# kept_moments PROGRAM DIR: runs the program and keeps its moments in DIR.
kept_moments() {
  mkdir -p "$2"
  QM_SHOTS=$(windows_path "$2") wine_run "$1" /s >/dev/null 2>&1 || fail "$1: the run failed"
}

case_frames_match_the_build_before() {
  local details moment ours reference difference compared=0
  for details in 1 3; do
    drive reg-clear
    drive reg-set MonitorType 0
    drive reg-set Details $details
    rm -rf "$QM_SHOTS/identity-$details"
    kept_moments "$QM_MOMENTS" "$QM_SHOTS/identity-$details/ours"
    kept_moments "$QM_REFERENCE_MOMENTS" "$QM_SHOTS/identity-$details/reference"
    for reference in "$QM_SHOTS/identity-$details/reference"/moment-*.bmp; do
      moment=$(basename "$reference")
      ours="$QM_SHOTS/identity-$details/ours/$moment"
      [ -f "$ours" ] || fail "Details $details: no $moment from this build"
      # The largest difference of any channel of any pixel, in 8-bit steps.
      difference=$(convert "$ours" "$reference" -compose difference -composite -depth 8 \
        -format '%[fx:round(maxima * 255)]' info:) || fail "cannot compare $moment"
      echo "Details $details, $moment: largest difference $difference"
      [ "$difference" -le 1 ] || fail "Details $details: $moment differs by $difference grey levels"
      compared=$((compared + 1))
    done
  done
  [ "$compared" -eq 18 ] || fail "compared $compared frames, not the 18 held moments"
}

"case_$1"
