// A host that unloads the library while a module plays, without freeing it
// first: the unload returns, and the library is still whole for a host that
// takes it up again and frees it properly.
#include "tests/audio/audio_client.h"
#include "tests/audio/xm_fixtures.h"

#include <gtest/gtest.h>

namespace {

DWORD WINAPI unload(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
    return 0;
}

TEST(AudioUnload, UnloadingWhileAModulePlaysReturns)
{
    const std::vector<uint8_t> module = encodeXm(heldToneSong());
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "after stop" : "playing");
        {
            AudioClient audio;
            ASSERT_TRUE(audio.bound());
            audio.setDevicePresent(TRUE);
            ASSERT_TRUE(audio.initDefault());
            const DWORD music = audio.loadFromMemory(module, 0x404);
            ASSERT_TRUE(audio.channelPlay(music, FALSE));
            ASSERT_FALSE(audio.take(kToneRowFrames).empty());
            if (stopFirst) {
                ASSERT_TRUE(audio.stop());
            }

            HANDLE thread = CreateThread(nullptr, 0, unload, audio.library, 0, nullptr);
            ASSERT_NE(thread, nullptr);
            if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0) {
                // The unloading thread holds the loader lock for good: nothing
                // that loads or ends normally can run in this process any more.
                ADD_FAILURE() << "FreeLibrary has not returned after 10 s";
                std::fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 1);
            }
            CloseHandle(thread);
            audio.library = nullptr;  // already unloaded: the client must not free it again
        }
        AudioClient again;
        ASSERT_TRUE(again.bound());
        EXPECT_TRUE(again.free()) << "the library lost its state";
    }
    EXPECT_EQ(GetModuleHandleA("qm_audio_memory.dll"), nullptr) << "the library stays loaded after a proper free";
}

} // namespace
