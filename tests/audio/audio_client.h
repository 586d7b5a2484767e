// The tests' build of the audio library, loaded and bound by name as the
// renderer binds the real one, plus the two exports that stand for the device.
#pragma once

#include "audio/audio_exports.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct AudioClient {
    AudioClient();
    ~AudioClient();
    AudioClient(const AudioClient&) = delete;
    AudioClient& operator=(const AudioClient&) = delete;
    bool bound() const;

    HMODULE library;
    // Typed as the library declares them; bound by the names a program uses.
    decltype(&BASS_Init) init;
    decltype(&BASS_GetVolume) getVolume;
    decltype(&BASS_SetVolume) setVolume;
    decltype(&BASS_MusicLoad) musicLoad;
    decltype(&BASS_ChannelPlay) channelPlay;
    decltype(&BASS_Stop) stop;
    decltype(&BASS_Free) free;
    DWORD(WINAPI* takePcm)(int16_t*, DWORD, DWORD);
    void(WINAPI* setDevicePresent)(BOOL);

    // Init on the default device at 44,100 Hz, as the renderer calls it.
    bool initDefault() const { return init(-1, 44100, 0, nullptr, nullptr) != FALSE; }
    DWORD loadFromMemory(const std::vector<uint8_t>& module, DWORD flags) const
    {
        return musicLoad(TRUE, module.data(), 0, DWORD(module.size()), flags, 0);
    }
    // The next `frames` frames played (fewer when none come for `timeout` ms).
    std::vector<int16_t> take(size_t frames, DWORD timeout = 5000) const;
};

// Each test starts with the library initialised on a present device and
// ends with it freed.
class AudioLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio.bound());
        audio.setDevicePresent(TRUE);
        ASSERT_TRUE(audio.initDefault());
    }
    void TearDown() override { audio.free(); }

    AudioClient audio;
};

// Measures over interleaved stereo frames [begin, end).
double rms(const std::vector<int16_t>& pcm, size_t begin, size_t end);
// The largest difference between neighbouring frames of either channel.
int maxStep(const std::vector<int16_t>& pcm, size_t begin, size_t end);
