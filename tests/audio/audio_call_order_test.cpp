// Every exported call in every order: out of turn or repeated, it fails or
// does nothing, and never crashes or leaves the library unusable.
#include "tests/audio/audio_client.h"
#include "tests/audio/xm_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum Call { Init, GetVolume, SetVolume, Load, Play, PlayUnknown, Stop, Free };

// One call and what it returns: TRUE/FALSE, a handle (nonzero or 0), or for
// GetVolume the volume (-1 when uninitialised).
struct Step {
    Call call;
    DWORD result;
};

constexpr DWORD kNone = 0xFFFFFFFF, kHandle = 1;

struct Sequence {
    const char* name;
    bool device;
    std::vector<Step> steps;
    bool soundAtEnd;
};

const Sequence kSequences[] = {
    {"everything before init", true,
     {{GetVolume, kNone}, {SetVolume, FALSE}, {Load, 0}, {PlayUnknown, FALSE}, {Stop, FALSE}, {Free, FALSE}},
     false},
    {"init twice, free twice", true, {{Init, TRUE}, {Init, FALSE}, {Free, TRUE}, {Free, FALSE}, {Init, TRUE}}, false},
    {"the renderer's order", true,
     {{Init, TRUE}, {GetVolume, 100}, {SetVolume, TRUE}, {Load, kHandle}, {Play, TRUE}, {SetVolume, TRUE},
      {Stop, TRUE}, {Free, TRUE}},
     false},
    {"play before load, unknown handle", true, {{Init, TRUE}, {Play, FALSE}, {PlayUnknown, FALSE}}, false},
    {"stop silences", true, {{Init, TRUE}, {Load, kHandle}, {Play, TRUE}, {Stop, TRUE}}, false},
    {"stop twice, then play again", true, {{Init, TRUE}, {Load, kHandle}, {Play, TRUE}, {Stop, TRUE}, {Stop, TRUE},
     {Play, TRUE}}, true},
    {"play twice", true, {{Init, TRUE}, {Load, kHandle}, {Play, TRUE}, {Play, TRUE}}, true},
    {"a handle after free", true, {{Init, TRUE}, {Load, kHandle}, {Free, TRUE}, {Init, TRUE}, {Play, FALSE}},
     false},
    {"everything without a device", false,
     {{Init, FALSE}, {GetVolume, kNone}, {SetVolume, FALSE}, {Load, 0}, {Play, FALSE}, {Stop, FALSE},
      {Free, FALSE}},
     false},
};

TEST(AudioCallOrder, EachCallOutOfTurnFailsHarmlessly)
{
    AudioClient audio;
    ASSERT_TRUE(audio.bound());
    const std::vector<uint8_t> module = encodeXm(heldToneSong());
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        audio.setDevicePresent(sequence.device);
        DWORD music = 0;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.call) {
            case Init: EXPECT_EQ(DWORD(audio.initDefault()), step.result); break;
            case GetVolume: EXPECT_EQ(audio.getVolume(), step.result); break;
            case SetVolume: EXPECT_EQ(DWORD(audio.setVolume(50)), step.result); break;
            case Load:
                music = audio.loadFromMemory(module, 0x404);
                EXPECT_EQ(music != 0, step.result != 0);
                break;
            case Play: EXPECT_EQ(DWORD(audio.channelPlay(music, FALSE)), step.result); break;
            case PlayUnknown: EXPECT_EQ(DWORD(audio.channelPlay(music + 1000, FALSE)), step.result); break;
            case Stop: EXPECT_EQ(DWORD(audio.stop()), step.result); break;
            case Free: EXPECT_EQ(DWORD(audio.free()), step.result); break;
            }
        }
        // Playing means sound keeps coming; otherwise nothing comes.
        const std::vector<int16_t> pcm = audio.take(kTonePatternFrames, sequence.soundAtEnd ? 5000 : 300);
        if (sequence.soundAtEnd) {
            ASSERT_EQ(pcm.size(), kTonePatternFrames * 2);
            EXPECT_GT(rms(pcm, kToneRowFrames, kTonePatternFrames), 1000);
        } else {
            EXPECT_TRUE(pcm.empty());
        }
        audio.free();
    }
}

// Init succeeds exactly at the rates the module player renders at, so that a
// successful init means music can be played.
TEST(AudioCallOrder, InitRefusesRatesModulesCannotBePlayedAt)
{
    AudioClient audio;
    ASSERT_TRUE(audio.bound());
    audio.setDevicePresent(TRUE);
    const std::vector<uint8_t> module = encodeXm(heldToneSong());
    struct Case {
        DWORD rate;
        bool plays;
    };
    for (const Case& c : {Case{3999, false}, Case{4000, true}, Case{44100, true}, Case{48000, true},
                          Case{49170, true}, Case{49171, false}, Case{96000, false}, Case{192000, false}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(audio.init(-1, c.rate, 0, nullptr, nullptr) != FALSE, c.plays);
        if (c.plays) {
            EXPECT_NE(audio.loadFromMemory(module, 0x404), 0u);
        }
        audio.free();
    }
}

} // namespace
