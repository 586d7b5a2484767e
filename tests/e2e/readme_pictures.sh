#!/bin/bash
# The README's pictures in docs/ show what this build draws: the same recipe
# on this run's own frames gives pictures of the same size, on average within
# 3 levels of each.
. "$(dirname "$0")/lib.sh"

sources=$(cd "$(dirname "$0")/../.." && pwd)
remedy="run scripts/readme-pictures to make docs/ again"

case_docs_show_what_this_run_draws() {
  local drawn file name size levels stale=""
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
    echo "$name: $levels levels apart from this run's on average"
    awk -v l="$levels" 'BEGIN { exit !(l <= 3) }' || stale="$stale $name ($levels levels)"
  done
  [ -z "$stale" ] || fail "off what this run draws:$stale: $remedy"
}

run_case "$1"
