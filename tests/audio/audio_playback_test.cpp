// What the library plays: looping, ramping, volume, and modules read from
// files, all taken from the tests' in-memory output.
#include "tests/audio/audio_client.h"
#include "tests/audio/xm_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr DWORD kLoop = 0x4, kRamp = 0x400;

class AudioPlayback : public AudioLibraryTest {
protected:
    // The first `frames` frames of `module` played with `flags`.
    std::vector<int16_t> play(const XmModule& module, DWORD flags, size_t frames)
    {
        const DWORD music = audio.loadFromMemory(encodeXm(module), flags);
        EXPECT_NE(music, 0u);
        EXPECT_TRUE(audio.channelPlay(music, FALSE));
        return audio.take(frames);
    }
};

// Short windows of the held tone, each about three of its periods long.
constexpr size_t kWindow = 1024;

TEST_F(AudioPlayback, LoopedSongGoesOnAtItsRestartPositionWithoutAGap)
{
    const size_t frames = 3 * kToneSongFrames;
    std::vector<int16_t> pcm = play(heldToneSong(), kLoop | kRamp, frames);
    ASSERT_EQ(pcm.size(), frames * 2);

    // The second pattern, once the volume has dropped, is the reference.
    const size_t settled = kTonePatternFrames + kToneRowFrames;
    const double level = rms(pcm, settled, kToneSongFrames);
    const int step = maxStep(pcm, settled, kToneSongFrames);
    ASSERT_GT(level, 500);
    ASSERT_NEAR(rms(pcm, kToneRowFrames, kTonePatternFrames), 2 * level, 0.1 * level);
    for (size_t begin = settled; begin + kWindow <= frames; begin += kWindow / 2) {
        const double windowLevel = rms(pcm, begin, begin + kWindow);
        ASSERT_NEAR(windowLevel, level, 0.05 * level) << "window at frame " << begin;
    }
    // A restart at a wrong place or a pause would jump by a large part of
    // the tone's amplitude; libxmp's mixing varies the slope a little.
    EXPECT_LE(maxStep(pcm, settled, frames), step * 3 / 2);
}

TEST_F(AudioPlayback, SongWithoutTheLoopFlagFallsSilentAtItsEnd)
{
    std::vector<int16_t> pcm = play(heldToneSong(), kRamp, 2 * kToneSongFrames);
    ASSERT_EQ(pcm.size(), 2 * kToneSongFrames * 2);
    EXPECT_GT(rms(pcm, kToneSongFrames - kWindow, kToneSongFrames), 500);
    EXPECT_EQ(rms(pcm, kToneSongFrames + kWindow, 2 * kToneSongFrames), 0);
}

// Note starts, a key off and a volume drop: ramped, every step between
// neighbouring frames stays a small part of the note's level; unramped, the
// note ends in one jump.
TEST_F(AudioPlayback, RampingSmoothsNoteStartsStopsAndVolumeJumps)
{
    struct Case {
        DWORD flags;
        bool smooth;
    };
    for (const Case& c : {Case{kRamp, true}, Case{0, false}}) {
        SCOPED_TRACE(c.flags);
        const size_t frames = kNoteEventsRows * kNoteRowFrames;
        std::vector<int16_t> pcm = play(noteEventsSong(), c.flags, frames);
        ASSERT_EQ(pcm.size(), frames * 2);
        // The level of the first note, halfway between its start and its key off.
        const double level = rms(pcm, 2 * kNoteRowFrames - 100, 2 * kNoteRowFrames + 100);
        ASSERT_GT(level, 1000);
        const int bound = int(level / 16);
        const int step = maxStep(pcm, 0, frames);
        if (c.smooth)
            EXPECT_LT(step, bound) << "level " << level;
        else
            EXPECT_GT(step, bound) << "level " << level;
        audio.free();
        ASSERT_TRUE(audio.initDefault());
    }
}

TEST_F(AudioPlayback, VolumeIsReadBackAndScalesTheOutput)
{
    const size_t begin = kToneRowFrames, end = kTonePatternFrames;
    double full = 0;
    for (DWORD volume : {100u, 50u, 20u, 0u}) {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(audio.setVolume(volume));
        EXPECT_EQ(audio.getVolume(), volume);
        std::vector<int16_t> pcm = play(heldToneSong(), kLoop | kRamp, end);
        ASSERT_EQ(pcm.size(), end * 2);
        const double level = rms(pcm, begin, end);
        if (volume == 100)
            full = level;
        EXPECT_NEAR(level, full * volume / 100, full * 0.01);
        audio.free();
        ASSERT_TRUE(audio.initDefault());
    }
    // Out of range: refused, and the volume stays.
    ASSERT_TRUE(audio.setVolume(30));
    EXPECT_FALSE(audio.setVolume(101));
    EXPECT_EQ(audio.getVolume(), 30u);
}

// A module placed inside a larger file or buffer, found by offset and length,
// plays exactly as the module alone does.
TEST_F(AudioPlayback, OffsetAndLengthFindTheModuleInAFileOrInMemory)
{
    const std::vector<uint8_t> module = encodeXm(heldToneSong());
    const size_t frames = kTonePatternFrames;
    std::vector<int16_t> alone = play(heldToneSong(), kLoop, frames);
    ASSERT_EQ(alone.size(), frames * 2);

    // 100 bytes before the module and 50 after it.
    std::vector<uint8_t> padded(100 + module.size() + 50, 0xAB);
    std::copy(module.begin(), module.end(), padded.begin() + 100);
    char directory[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, directory), 0u);
    ASSERT_NE(GetTempFileNameA(directory, "qmt", 0, path), 0u);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(padded.data()), padded.size());

    struct Case {
        const char* name;
        BOOL memory;
        DWORD offset, length;
        bool loads;
    };
    const DWORD size = DWORD(module.size());
    const Case cases[] = {
        {"file, offset and length", FALSE, 100, size, true},
        {"memory, offset and length", TRUE, 100, size, true},
        {"whole file", FALSE, 0, 0, false},  // the padding in front is no module
        {"file, length past its end", FALSE, 100, size + 51, false},
        {"file, offset past its end", FALSE, DWORD(padded.size()), 0, false},
        {"memory, length 0", TRUE, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.free();
        ASSERT_TRUE(audio.initDefault());
        const void* source = c.memory ? static_cast<const void*>(padded.data()) : path;
        const DWORD music = audio.musicLoad(c.memory, source, c.offset, c.length, kLoop, 0);
        EXPECT_EQ(music != 0, c.loads);
        if (music) {
            ASSERT_TRUE(audio.channelPlay(music, FALSE));
            EXPECT_EQ(audio.take(frames), alone);
        }
    }
    DeleteFileA(path);
}

// With the wide-name flag the path is UTF-16, so a folder named in any script
// (a user's temporary folder) holds no obstacle; without it, an ANSI path.
TEST_F(AudioPlayback, WideNameFlagReadsAPathInAnyScript)
{
    constexpr DWORD kUnicode = 0x80000000;
    const std::vector<uint8_t> module = encodeXm(heldToneSong());
    const size_t frames = kTonePatternFrames;
    const std::vector<int16_t> alone = play(heldToneSong(), kLoop, frames);
    ASSERT_EQ(alone.size(), frames * 2);

    wchar_t directory[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, directory), 0u);
    const std::wstring path = std::wstring(directory) + L"\x043c\x0443\x03bc\x03bf\x03c5 qm.xm";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, module.data(), DWORD(module.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, module.size());

    audio.free();
    ASSERT_TRUE(audio.initDefault());
    const DWORD music = audio.musicLoad(FALSE, path.c_str(), 0, 0, kLoop | kUnicode, 0);
    EXPECT_NE(music, 0u);
    if (music) {
        ASSERT_TRUE(audio.channelPlay(music, FALSE));
        EXPECT_EQ(audio.take(frames), alone);
    }
    DeleteFileW(path.c_str());
}

} // namespace
