#include "open_url.h"

#include <gtest/gtest.h>

#include <string>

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
