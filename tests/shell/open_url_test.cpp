#include "shell/saver/open_url.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

namespace {

// How the calling thread stands with COM: S_OK when it has not joined COM,
// S_FALSE in a single-threaded apartment, RPC_E_CHANGED_MODE in the
// multithreaded one. Leaves the thread as it found it.
HRESULT apartmentOfThisThread()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result;
}

struct ShellCall {
    int count = 0;
    std::string verb, file;
    HRESULT apartment = E_FAIL;
} shellCall;

HINSTANCE WINAPI watchShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    ++shellCall.count;
    shellCall.verb = verb;
    shellCall.file = file;
    shellCall.apartment = apartmentOfThisThread();
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

} // namespace

// The shell needs a single-threaded apartment for what it starts; the caller's
// own standing with COM is left as it was.
TEST(OpenUrl, ShellIsCalledInASingleThreadedApartment)
{
    struct Case {
        const char* caller;
        bool joined; // whether the caller has joined COM, and how
        DWORD model;
        HRESULT during;
    } cases[] = {
        {"outside COM", false, 0, S_FALSE},
        {"single-threaded", true, COINIT_APARTMENTTHREADED, S_FALSE},
        {"multithreaded (cannot change)", true, COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
    };
    for (const Case& c : cases) {
        if (c.joined) {
            ASSERT_EQ(CoInitializeEx(nullptr, c.model), S_OK) << c.caller;
        }
        const HRESULT before = apartmentOfThisThread();
        shellCall = {};
        openUrl("https://quillmere.vantorin.example/", watchShell);
        EXPECT_EQ(shellCall.count, 1) << c.caller;
        EXPECT_EQ(shellCall.verb, "open") << c.caller;
        EXPECT_EQ(shellCall.file, "https://quillmere.vantorin.example/") << c.caller;
        EXPECT_EQ(shellCall.apartment, c.during) << c.caller;
        EXPECT_EQ(apartmentOfThisThread(), before) << c.caller << ": left differently";
        if (c.joined)
            CoUninitialize();
    }
}

TEST(OpenUrl, BareMailAddressGetsMailtoAndAddressesDoNot)
{
    struct Case {
        const char* text;
        const char* target;
    } cases[] = {
        {"support@vantorin.example", "mailto:support@vantorin.example"},
        {"https://quillmere.vantorin.example/", "https://quillmere.vantorin.example/"},
        {"http://user@host.example/", "http://user@host.example/"},
        {"a%40b@c", "a%40b@c"},
        {"dir/x@y", "dir/x@y"},
        {"mailto:x@y", "mailto:x@y"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char buffer[256];
        ASSERT_TRUE(formOpenTarget(c.text, buffer, sizeof buffer)) << c.text;
        EXPECT_STREQ(buffer, c.target);
    }
}

TEST(OpenUrl, TextThatDoesNotFitFormsNothing)
{
    char buffer[256];
    std::string fits(255, 'a');
    EXPECT_TRUE(formOpenTarget(fits.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), fits);

    std::string tooLong(256, 'a');
    EXPECT_FALSE(formOpenTarget(tooLong.c_str(), buffer, sizeof buffer));

    // The prefix counts: 248 characters with an at sign fit, 249 do not.
    std::string mail = std::string(241, 'm') + "@ex.org";
    EXPECT_TRUE(formOpenTarget(mail.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), "mailto:" + mail);
    mail.insert(0, "m");
    char guarded[300];
    std::fill(std::begin(guarded), std::end(guarded), 'X');
    EXPECT_FALSE(formOpenTarget(mail.c_str(), guarded, 256));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(guarded[i], 'X') << "byte " << i << " written for a text that does not fit";
}
