// Malformed modules are refused with an error (handle 0), or where libxmp
// accepts the damage, they play; none is read past its data: each one ends
// where an unreadable page begins.
#include "tests/audio/audio_client.h"
#include "tests/audio/xm_fixtures.h"
#include "tests/support/guarded_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& bytes, size_t at, unsigned value)
{
    bytes.at(at) = uint8_t(value);
    bytes.at(at + 1) = uint8_t(value >> 8);
}

void put32(Bytes& bytes, size_t at, uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

struct Malformed {
    std::string name;
    Bytes bytes;
    bool refused = true;  // false: libxmp reads what there is, as it does for damaged files it meets
};

// Offsets in the header: after the 60 bytes of signature and names come the
// header's size, the song length, restart, channels, patterns, instruments.
constexpr size_t kSongLength = 64, kChannels = 68, kPatterns = 70, kInstruments = 72;

std::vector<Malformed> malformedModules()
{
    XmLayout layout;
    const Bytes song = encodeXm(heldToneSong(), &layout);
    const size_t pattern = layout.patternHeaders.at(0), sample = layout.sampleHeaders.at(0);
    auto cut = [&](size_t size) { return Bytes(song.begin(), song.begin() + size); };
    auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = song;
        change(bytes);
        return bytes;
    };
    return {
        {"signature only", cut(17)},
        {"header cut in its names", cut(40)},
        {"header cut before its order table", cut(80)},
        {"header cut in its order table", cut(200)},
        {"first pattern cut in its header", cut(pattern + 5)},
        {"first pattern cut in its rows", cut(layout.patternHeaders.at(1) - 2)},
        {"instrument cut in its header", cut(layout.instrumentHeaders.at(0) + 100)},
        {"pattern data size past the end", with([&](Bytes& b) { put16(b, pattern + 7, 0xFFFF); })},
        {"pattern header length past the end", with([&](Bytes& b) { put32(b, pattern, 0x7FFFFFF0); })},
        {"sample length past the end", with([&](Bytes& b) { put32(b, sample, 0x7FFFFFF0); })},
        {"last sample cut short", with([&](Bytes& b) { put32(b, sample, uint32_t(song.size() - sample)); }), false},
        {"instrument header size past the end", with([&](Bytes& b) { put32(b, layout.instrumentHeaders.at(0), 0x7FFFFFF0); })},
        {"header size past the end", with([&](Bytes& b) { put32(b, 60, 0x7FFFFFF0); })},
        {"no channels", with([&](Bytes& b) { put16(b, kChannels, 0); }), false},
        {"65535 channels", with([&](Bytes& b) { put16(b, kChannels, 0xFFFF); })},
        {"65535 patterns", with([&](Bytes& b) { put16(b, kPatterns, 0xFFFF); })},
        {"65535 instruments", with([&](Bytes& b) { put16(b, kInstruments, 0xFFFF); })},
        {"song of 65535 orders", with([&](Bytes& b) { put16(b, kSongLength, 0xFFFF); })},
        {"patterns of 65535 rows", with([&](Bytes& b) { put16(b, pattern + 5, 0xFFFF); })},
    };
}

class AudioMalformed : public AudioLibraryTest {
protected:
    DWORD load(const Bytes& bytes)
    {
        GuardedBytes guarded(bytes);
        EXPECT_NE(guarded.data(), nullptr);
        return audio.musicLoad(TRUE, guarded.data(), 0, guarded.size(), 0x404, 0);
    }
};

TEST_F(AudioMalformed, IsRefusedOrPlaysWithinItsData)
{
    for (const Malformed& module : malformedModules()) {
        SCOPED_TRACE(module.name);
        const DWORD music = load(module.bytes);
        EXPECT_EQ(music == 0, module.refused);
        if (music) {
            ASSERT_TRUE(audio.channelPlay(music, FALSE));
            EXPECT_EQ(audio.take(4096).size(), 4096u * 2);
        }
    }
}

// Random bytes changed anywhere in a real module: whatever libxmp makes of
// it, a load that succeeds plays, and nothing crashes or reads past the data.
TEST_F(AudioMalformed, RandomDamageNeverCrashes)
{
    const Bytes song = encodeXm(heldToneSong());
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = song;
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = uint8_t(random());
        if (random() % 4 == 0)
            damaged.resize(random() % damaged.size());
        if (damaged.empty())
            continue;
        SCOPED_TRACE(round);
        if (DWORD music = load(damaged)) {
            ASSERT_TRUE(audio.channelPlay(music, FALSE));
            EXPECT_EQ(audio.take(4096).size(), 4096u * 2);
            audio.free();
            ASSERT_TRUE(audio.initDefault());
        }
    }
}

} // namespace
