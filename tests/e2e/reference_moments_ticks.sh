#!/bin/sh
# reference_moments_ticks.sh MOMENTS_SOURCE
# The build before the frame's cost was cut moves its held moments on by each
# frame's own time, so on a machine that draws a frame in under a tick its
# kept pictures follow the machine's speed (the sun's rays turn with the time).
# Its moments program is made to move on by one whole tick a frame, as this
# build's does: the same pictures on every machine.
set -eu
sed -i 's/__real__ZN6VSaver12composeFrameEd(saver, dt);/__real__ZN6VSaver12composeFrameEd(saver, 1.0);/' "$1"
grep -q '__real__ZN6VSaver12composeFrameEd(saver, 1.0);' "$1"
