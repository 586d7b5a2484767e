#!/bin/bash
# The README's pictures in docs/ show what this build draws: the same recipe
# on this run's own frames gives pictures of the same size, on average within
# 3 levels of each, and no 16 x 16 block of them more than 6 levels off on
# average: the planet fills a small part of a mostly black picture, so a stale
# planet hardly moves the whole picture's mean.
. "$(dirname "$0")/lib.sh"

sources=$(cd "$(dirname "$0")/../.." && pwd)
remedy="run scripts/readme-pictures to make docs/ again"

case_docs_show_what_this_run_draws() {
  local drawn file name size levels block stale=""
  drawn=$(mktemp -d)
  restore_later "rm -rf '$drawn'"
  "$sources/scripts/readme-pictures-draw" "$QM_SHOTS" "$drawn" || fail "this run kept no frames to draw from"
  for file in "$drawn"/*; do
    name=docs/$(basename "$file")
    [ -f "$sources/$name" ] || fail "$name is missing: $remedy"
    size=$(identify -format '%wx%h' "$file")
    [ "$(identify -format '%wx%h' "$sources/$name")" = "$size" ] ||
      fail "$name is not $size as this run draws it: $remedy"
    # compare prints the mean absolute difference as a fraction in brackets.
    levels=$(compare -metric MAE "$sources/$name" "$file" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' |
             awk '{ printf "%.2f", $1 * 255 }')
    [ -n "$levels" ] || fail "cannot compare $name"
    # The largest difference between the two pictures' 16 x 16 block means.
    convert "$sources/$name" -scale 6.25% "$drawn/blocks-docs.png"
    convert "$file" -scale 6.25% "$drawn/blocks-run.png"
    block=$(compare -metric PAE "$drawn/blocks-docs.png" "$drawn/blocks-run.png" null: 2>&1 |
            sed -n 's/.*(\(.*\)).*/\1/p' | awk '{ printf "%.2f", $1 * 255 }')
    rm "$drawn/blocks-docs.png" "$drawn/blocks-run.png"
    [ -n "$block" ] || fail "cannot compare the blocks of $name"
    echo "$name: $levels levels apart from this run's on average, $block at most in a 16 x 16 block"
    awk -v l="$levels" -v b="$block" 'BEGIN { exit !(l <= 3 && b <= 6) }' ||
      stale="$stale $name ($levels levels, $block in a block)"
  done
  [ -z "$stale" ] || fail "off what this run draws:$stale: $remedy"
}

run_case "$1"
