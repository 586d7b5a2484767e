// The modules the audio tests play, encoded by the music tools' XM writer.
#pragma once

#include "tools/music/xm_module.h"

#include <cstddef>

// At speed 3 and 125 beats per minute a row lasts 3 ticks of 882 frames at 44,100 Hz.
constexpr size_t kToneRowFrames = 3 * 882;
constexpr size_t kTonePatternRows = 8;
constexpr size_t kTonePatternFrames = kTonePatternRows * kToneRowFrames;
constexpr size_t kToneSongFrames = 2 * kTonePatternFrames;

// One sine note started on the first row of pattern 0 and held through
// pattern 1, where its volume drops to half (order: 0, 1; restart position 1):
// looped from its restart position, the song goes on as one unbroken tone at
// half volume; restarted from its beginning, the note would start again at
// full volume.
XmModule heldToneSong();

// At speed 6 a row lasts 6 ticks of 882 frames.
constexpr size_t kNoteRowFrames = 6 * 882;
// A sample of constant value: on rows 0 and 8 a note starts, on row 4 a key
// off ends the first, on row 12 the volume column drops the second from 64 to
// 8. Without ramping, each is a jump of the whole step in one sample.
XmModule noteEventsSong();
constexpr size_t kNoteEventsRows = 16;
